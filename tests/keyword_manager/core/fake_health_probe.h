// The system as the health check asks it, in memory: drives with a power
// state, entries by path, shortcut files and web servers, each question
// counted.
#ifndef TESTS_KEYWORD_MANAGER_CORE_FAKE_HEALTH_PROBE_H
#define TESTS_KEYWORD_MANAGER_CORE_FAKE_HEALTH_PROBE_H

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "keyword_manager/core/health_check.h"
#include "keyword_manager/core/shortcut_expansion.h"
#include "utility/exception.h"
#include "utility/text/char_class.h"

namespace km_test {

// Every "\" as "/", nothing else changed (a drive's root keeps its "/").
inline std::u16string slashed(std::u16string path) {
  for (char16_t& c : path) {
    if (c == u'\\') c = u'/';
  }
  return path;
}

// Shortcut files by path (either separator); any other path cannot be read.
class FakeShortcutReader : public ShortcutReader {
 public:
  std::map<std::u16string, std::u16string> targets;  // ".lnk" path -> target
  std::map<std::u16string, std::u16string> urls;     // ".url" path -> URL
  std::vector<std::u16string> read;

  ShortcutLink readLink(const std::u16string& path) override {
    read.push_back(slashed(path));
    const auto found = targets.find(slashed(path));
    if (found == targets.end())
      throw tansy::Exception(u"ショートカットファイルの読み込みに失敗しました。");
    ShortcutLink link;
    link.targetPath = found->second;
    link.showCommand = kShowNormal;
    return link;
  }
  std::u16string readUrl(const std::u16string& path) override {
    read.push_back(slashed(path));
    const auto found = urls.find(slashed(path));
    if (found == urls.end()) throw tansy::Exception(u"URLがありません。");
    return found->second;
  }
};

class FakeHealthProbe : public HealthProbe {
 public:
  // By lower-case letter; a letter not listed cannot be asked.
  std::map<char16_t, bool> powered;
  // By path with "/" separators; a path not listed is missing.
  std::map<std::u16string, EntryAnswer> entries;
  std::map<std::u16string, tansy::WebStatus> servers;
  FakeShortcutReader reader;

  std::vector<char16_t> powerAsked;
  std::vector<std::u16string> probed;
  std::vector<std::u16string> webAsked;

  void present(const std::u16string& path) { entries[path] = EntryAnswer{}; }

  std::optional<bool> drivePowered(char16_t letter) override {
    powerAsked.push_back(letter);
    const auto found = powered.find(tansy::toLowerUnit(letter));
    if (found == powered.end()) return std::nullopt;
    return found->second;
  }
  EntryAnswer probeEntry(const std::u16string& path) override {
    const std::u16string normal = slashed(path);
    probed.push_back(normal);
    const auto found = entries.find(normal);
    if (found == entries.end()) return EntryAnswer{EntryAnswer::State::missing, 2};
    return found->second;
  }
  ShortcutReader& shortcuts() override { return reader; }
  tansy::WebStatus askWeb(const std::u16string& url) override {
    webAsked.push_back(url);
    const auto found = servers.find(url);
    return found == servers.end() ? tansy::WebStatus{} : found->second;
  }

  // Everything touched on a drive, by the file probe or the shortcut reader.
  std::vector<std::u16string> touchedOn(char16_t letter) const {
    std::vector<std::u16string> touched;
    for (const std::vector<std::u16string>* list : {&probed, &reader.read}) {
      for (const std::u16string& path : *list) {
        if (!path.empty() && tansy::toLowerUnit(path[0]) == tansy::toLowerUnit(letter))
          touched.push_back(path);
      }
    }
    return touched;
  }
};

}  // namespace km_test

#endif
