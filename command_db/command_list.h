// The database file as the keyword manager and the conversion filters see
// it: a list of commands, each usage naming its command by list index.
#ifndef RUVO_COMMAND_DB_COMMAND_LIST_H
#define RUVO_COMMAND_DB_COMMAND_LIST_H

#include <cstdint>
#include <string>
#include <vector>

#include "command_db/command.h"
#include "utility/file/time_stamp.h"

struct ListedUsage {
  std::u16string text;    // the typed text
  std::uint32_t command;  // index into FilterDatabase::commands
  tansy::TimeStamp time;

  bool operator==(const ListedUsage& other) const {
    return text == other.text && command == other.command && time == other.time;
  }
};

// The in-memory database of a conversion and of the keyword manager.
// commands: in list order. history: typed text, command index (below
// commands.size()), time stamp.
struct FilterDatabase {
  std::vector<Command> commands;
  std::vector<ListedUsage> history;
};

#endif
