#include "tests/launcher/core/explorer/fake_folder_source.h"

#include <chrono>
#include <new>

#include "launcher/core/explorer/folder_listing.h"

void FakeFolderSource::addFolder(const std::u16string& path,
                                 const std::vector<std::u16string>& names) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Entry>& entries = folders_[path];
  // Windows lists "." and ".." first in every folder that is no drive root.
  if (entries.empty()) {
    entries.push_back(Entry{u".", folderAttribute});
    entries.push_back(Entry{u"..", folderAttribute});
  }
  for (const std::u16string& name : names) {
    if (!name.empty() && name.back() == u'/') {
      const std::u16string folder = name.substr(0, name.size() - 1);
      entries.push_back(Entry{folder, folderAttribute});
      std::vector<Entry>& inner = folders_[path + u"/" + folder];
      if (inner.empty()) {
        inner.push_back(Entry{u".", folderAttribute});
        inner.push_back(Entry{u"..", folderAttribute});
      }
    } else {
      entries.push_back(Entry{name, 0x20});
    }
  }
}

void FakeFolderSource::block(const std::u16string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  blocked_ = path;
  released_ = false;
}

void FakeFolderSource::release() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

void FakeFolderSource::failHalfWay(const std::u16string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  failing_ = path;
}

void FakeFolderSource::breakHalfWay(const std::u16string& path, int times) {
  std::lock_guard<std::mutex> lock(mutex_);
  breaking_[path] = times;
}

bool FakeFolderSource::waitUntilReading(const std::u16string& path) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return reads_.count(path) != 0; });
}

int FakeFolderSource::reads(const std::u16string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = reads_.find(path);
  return found == reads_.end() ? 0 : found->second;
}

int FakeFolderSource::totalReads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  int total = 0;
  for (const auto& read : reads_) total += read.second;
  return total;
}

bool FakeFolderSource::list(const std::u16string& folder, FolderEntrySink& sink) {
  std::vector<Entry> entries;
  bool failing = false;
  bool breaking = false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    ++reads_[folder];
    changed_.notify_all();
    if (folder == blocked_) changed_.wait(lock, [this] { return released_; });
    const auto found = folders_.find(folder);
    if (found == folders_.end()) return false;
    entries = found->second;
    failing = folder == failing_;
    const auto broken = breaking_.find(folder);
    if (broken != breaking_.end() && broken->second > 0) {
      --broken->second;
      breaking = true;
    }
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (failing && i == entries.size() / 2) throw std::bad_alloc();
    if (breaking && i == entries.size() / 2) return false;
    sink.add(entries[i].name, entries[i].attributes);
  }
  return true;
}
