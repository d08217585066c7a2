// A folder tree in memory for the listing worker and the folder search: it
// counts the folders it was asked for, and can hold a read until the test
// lets it go (a dead network share) or fail one half-way.
#ifndef TESTS_LAUNCHER_CORE_EXPLORER_FAKE_FOLDER_SOURCE_H
#define TESTS_LAUNCHER_CORE_EXPLORER_FAKE_FOLDER_SOURCE_H

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "launcher/core/explorer/folder_source.h"

class FakeFolderSource : public FolderSource {
 public:
  struct Entry {
    std::u16string name;
    std::uint32_t attributes;
  };

  // Adds a folder (and the folders on its way) with these files; a name
  // ending in "/" is a subfolder.
  void addFolder(const std::u16string& path, const std::vector<std::u16string>& names = {});
  // Reads of this folder wait until release().
  void block(const std::u16string& path);
  void release();
  // Reads of this folder hand over half of the entries and then run out of
  // memory.
  void failHalfWay(const std::u16string& path);
  // The next `times` reads of this folder hand over half of the entries and
  // then report failure (a share that went away during the read).
  void breakHalfWay(const std::u16string& path, int times = 1);

  // Waits (up to five seconds) until a read of the folder has begun.
  bool waitUntilReading(const std::u16string& path);
  int reads(const std::u16string& path) const;
  int totalReads() const;

  bool list(const std::u16string& folder, FolderEntrySink& sink) override;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::u16string, std::vector<Entry>> folders_;
  std::map<std::u16string, int> reads_;
  std::u16string blocked_;
  bool released_ = false;
  std::u16string failing_;
  std::map<std::u16string, int> breaking_;
};

#endif
