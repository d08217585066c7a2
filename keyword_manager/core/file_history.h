// The recently used files: what the recent-files menu shows and reopens,
// kept in the settings file between runs.
#ifndef RUVO_KEYWORD_MANAGER_CORE_FILE_HISTORY_H
#define RUVO_KEYWORD_MANAGER_CORE_FILE_HISTORY_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filters/host/data_type.h"

struct FileHistoryItem {
  std::u16string path;
  // The format the file was last loaded or saved in; the all-formats entry
  // (detection) by default.
  std::uint32_t type_version = db_filter::kAllFormatsVersion;
  std::u16string type_name;
};

// One entry of the recent-files menu.
struct RecentFileEntry {
  std::u16string text;  // the path and its mnemonic
  std::uint32_t command = 0;
};

class FileHistory {
 public:
  static constexpr std::uint32_t kDefaultMaxHistoryCount = 32;
  static constexpr std::uint32_t kDefaultMaxMenuCount = 10;
  // Menu commands of the entries: kFirstCommand + i for the i-th newest.
  static constexpr std::uint32_t kFirstCommand = 4096;
  // The menu never shows more, whatever maxMenuCount says: further command
  // numbers would reach the menu's own commands (57600 and up).
  static constexpr std::uint32_t kMenuLimit = 1000;

  // Oldest first.
  std::vector<FileHistoryItem> items;
  std::uint32_t maxHistoryCount = kDefaultMaxHistoryCount;
  std::uint32_t maxMenuCount = kDefaultMaxMenuCount;

  // After a load or a save to a file: the path's old item goes, and when the
  // history is then full (maxHistoryCount or more items) the oldest one
  // (only one) goes too; the new item is the newest, with its path as it
  // was given this time.
  void add(FileHistoryItem item);
  // Whether two paths name the same file for the history: equal code units,
  // except that "/" and "\" are one separator (the command line gives
  // backslashes, an older history may hold "/"). Case counts.
  static bool samePath(std::u16string_view a, std::u16string_view b);

  // How many items the menu shows.
  std::size_t menuCount() const;
  // The menu's entries, newest first; empty when the menu shows no file.
  std::vector<RecentFileEntry> menuEntries() const;
  // The i-th newest item; null when the menu does not show that many.
  const FileHistoryItem* menuItem(std::size_t i) const;

  // "(&0)" to "(&9)" for the first ten places, "(&0)" again for the
  // eleventh, then "(&A)" to "(&Z)"; nothing from the 38th place on.
  static std::u16string mnemonicSuffix(std::size_t i);
};

#endif
