// One registered command and the records in which the command database and
// its file store commands and usages.
#ifndef RUVO_COMMAND_DB_COMMAND_H
#define RUVO_COMMAND_DB_COMMAND_H

#include <cstdint>
#include <string>

#include "utility/file/time_stamp.h"

// Any field may be empty; keywords need not be unique.
struct Command {
  std::u16string keyword;
  std::u16string path;
  std::u16string args;
  std::u16string comment;

  bool operator==(const Command& other) const {
    return keyword == other.keyword && path == other.path && args == other.args &&
           comment == other.comment;
  }
};

// Five offsets into the command pool, in the order the file stores them.
struct CommandRecord {
  std::uint32_t keyword = 0;
  std::uint32_t lowerKeyword = 0;
  std::uint32_t path = 0;
  std::uint32_t args = 0;
  std::uint32_t comment = 0;
};

// The table order: lowerKeyword, keyword, path, args, comment, each compared
// as its offset (the same as comparing the strings, the pool being sorted).
inline bool recordLess(const CommandRecord& a, const CommandRecord& b) {
  if (a.lowerKeyword != b.lowerKeyword) return a.lowerKeyword < b.lowerKeyword;
  if (a.keyword != b.keyword) return a.keyword < b.keyword;
  if (a.path != b.path) return a.path < b.path;
  if (a.args != b.args) return a.args < b.args;
  return a.comment < b.comment;
}

// One saved usage: offset of the typed text in the history pool, index of
// the command in the command table, time of the usage.
struct HistoryRecord {
  std::uint32_t text = 0;
  std::uint32_t command = 0;
  tansy::TimeStamp time = 0;
};

// One usage recorded since the last merge; the typed text is its key in the
// pending history.
struct PendingUsage {
  tansy::TimeStamp time = 0;
  std::uint32_t command = 0;
};

#endif
