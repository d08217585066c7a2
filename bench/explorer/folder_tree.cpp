/*
 * Plans a random folder tree in memory, then writes it to disk as directories and empty files
 * while counting the entries by level. A call to writeFolderTree makes a new Generator, whose run
 * grows the branches depth-first into one list, shares out the remaining entries over that list as
 * file counts, and touches the disk only after that. The draws come from one engine with a fixed
 * seed, so an added, removed or moved draw changes the names and counts that follow it.
 */
#include "bench/explorer/folder_tree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

const char* const kWords[] = {
    "alpha",   "beta",    "client", "server", "reports", "drafts",   "final",    "old",
    "misc",    "assets",  "images", "src",    "include", "tests",    "docs",     "build",
    "data",    "raw",     "backup", "photos", "holiday", "family",   "invoices", "taxes",
    "scans",   "meeting", "notes",  "design", "specs",   "tools",    "scripts",  "lib",
    "vendor",  "config",  "logs",   "budget", "kyoto",   "osaka",    "summer",   "winter",
    "release", "archive", "export", "import", "review",  "contract", "project",  "website",
    "mobile",  "engine",  "render", "audio",  "video",   "paper"};
const char* const kTop[] = {"Documents", "Projects", "Pictures", "Music",   "Downloads", "Archive",
                            "Backup",    "Work",     "Videos",   "Library", "Shared",    "Games"};
const char* const kExtensions[] = {".txt", ".pdf", ".docx", ".xlsx", ".jpg", ".png",
                                   ".cpp", ".h",   ".md",   ".json", ".xml", ".log",
                                   ".mp3", ".csv", ".zip",  ".JPG"};

struct Folder {
  std::string path;  // relative
  std::size_t level = 0;
  // Passed on to every subfolder, so a whole branch uses repeatedName and its own widths.
  bool repeated = false;
};

class Generator {
 public:
  explicit Generator(std::size_t entries) : target_(entries), random_(20240613) {}

  void run(const std::string& root, FolderTreeStats& stats) {
    std::vector<Folder> folders;
    const std::size_t tops = sizeof kTop / sizeof kTop[0];
    for (std::size_t i = 0; i < tops; ++i) {
      // Depth limits cycle through 6, 7 and 8: the first top folder stops at level 6, the second
      // at 7, the third at 8, the fourth at 6 again.
      grow(Folder{kTop[i], 1, false}, 6 + i % 3, folders);
    }
    grow(Folder{"x" + std::string(9, 'a'), 1, true}, 6, folders);
    // Checked before anything is written. Equality is refused too, so at least one entry is left
    // to become a file.
    if (folders.size() >= target_) throw std::runtime_error("too many folders for the tree");

    // The files: what is left of the entries, spread with more of them in
    // the upper folders, as people keep them.
    std::vector<double> weights;
    for (const Folder& folder : folders) {
      weights.push_back(folder.level <= 2 ? 3.0 : folder.level <= 4 ? 1.5 : 1.0);
    }
    // Weights keep the order of the folders, so a drawn index is a folder's index. A folder at
    // level 2 is twice as likely to be drawn as one at level 4 and three times as likely as one at
    // level 5.
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    std::vector<std::size_t> files(folders.size(), 0);
    for (std::size_t i = folders.size(); i < target_; ++i) ++files[pick(random_)];

    stats.folders = folders.size();
    // Folders reach level 8 at most and their files level 9, so twelve slots suffice; the unused
    // ones are trimmed at the end. A higher depth limit in the calls of grow must still fit here.
    stats.perLevel.assign(12, 0);
    for (std::size_t i = 0; i < folders.size(); ++i) {
      const Folder& folder = folders[i];
      fs::create_directories(fs::path(root) / folder.path);
      ++stats.perLevel[folder.level - 1];
      stats.deepest = std::max(stats.deepest, folder.level);
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
      const Folder& folder = folders[i];
      std::set<std::string> used;
      for (std::size_t f = 0; f < files[i]; ++f) {
        std::string name = folder.repeated ? repeatedName() + ".txt" : fileName();
        while (!used.insert(name).second) name = "copy_" + name;
        // The temporary stream creates an empty file and closes it at once. Its name has an
        // extension while folder names hold no dot, so it can't clash with a subfolder missing
        // from the set.
        std::ofstream(fs::path(root) / folder.path / name);
        ++stats.perLevel[folder.level];
        stats.deepest = std::max(stats.deepest, folder.level + 1);
      }
    }
    stats.entries = target_;
    while (!stats.perLevel.empty() && stats.perLevel.back() == 0) stats.perLevel.pop_back();
  }

 private:
  // Both ends are included, which is why the table lookups subtract one from the size.
  std::size_t uniform(std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random_);
  }
  std::string word() { return kWords[uniform(0, sizeof kWords / sizeof kWords[0] - 1)]; }
  // Needs a text that starts with a lowercase ASCII letter, as all of kWords do.
  std::string capitalised(std::string text) {
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
  }
  std::string folderName() {
    switch (uniform(0, 5)) {
      case 0:
        return word();
      case 1:
        return capitalised(word());
      case 2:
        return word() + "_" + word();
      case 3:
        return word() + "-" + std::to_string(uniform(2015, 2024));
      case 4:
        return capitalised(word()) + capitalised(word());
      default:
        return word() + " " + std::to_string(uniform(1, 12));
    }
  }
  std::string fileName() {
    const std::string extension =
        kExtensions[uniform(0, sizeof kExtensions / sizeof kExtensions[0] - 1)];
    switch (uniform(0, 5)) {
      case 0:
        return "IMG_" + std::to_string(uniform(1000, 9999)) + extension;
      case 1:
        return word() + "_" + std::to_string(uniform(2015, 2024)) + "-" +
               std::to_string(uniform(10, 12)) + extension;
      case 2:
        return capitalised(word()) + capitalised(word()) + extension;
      case 3:
        return word() + extension;
      case 4:
        return word() + "-" + word() + "-" + std::to_string(uniform(1, 99)) + extension;
      default:
        return word() + " " + word() + extension;
    }
  }
  // Gives only nine different names, so siblings often collide and the callers must make them
  // unique.
  std::string repeatedName() { return "x" + std::string(uniform(6, 14), 'a'); }

  // Subfolders per folder by level, the branch reaching `deepest` levels.
  void grow(const Folder& folder, std::size_t deepest, std::vector<Folder>& folders) {
    // The list may reallocate here, so the folder passed in must not be an element of it; the
    // callers pass temporaries. Parents land before their children.
    folders.push_back(folder);
    if (folder.level >= deepest) return;
    std::size_t count;
    if (folder.repeated) {
      // As wide as the other branches near the top, so that the
      // adversarial filters have thousands of such paths to match.
      count = folder.level <= 3 ? uniform(7, 8) : uniform(1, 2);
    } else {
      switch (folder.level) {
        case 1:
          count = uniform(6, 9);
          break;
        case 2:
          count = uniform(5, 8);
          break;
        case 3:
          count = uniform(3, 6);
          break;
        case 4:
          count = uniform(1, 3);
          break;
        default:
          count = uniform(1, 2);
          break;
      }
    }
    std::set<std::string> used;
    for (std::size_t i = 0; i < count; ++i) {
      // A clash lengthens the name until it is new: a second "docs" becomes "docs_2", a third
      // "docs_2_2". In the repeated branch one more "a" keeps the pattern, so a name can outgrow
      // the drawn maximum.
      std::string name = folder.repeated ? repeatedName() : folderName();
      while (!used.insert(name).second) name += folder.repeated ? "a" : "_2";
      grow(Folder{folder.path + "/" + name, folder.level + 1, folder.repeated}, deepest, folders);
    }
  }

  std::size_t target_;
  std::mt19937 random_;
};

}  // namespace

FolderTreeStats writeFolderTree(const std::string& root, std::size_t entries) {
  FolderTreeStats stats;
  Generator(entries).run(root, stats);
  return stats;
}
