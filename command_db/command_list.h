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
  std::uint32_t command;  // index into CommandList::commands
  tansy::TimeStamp time;

  bool operator==(const ListedUsage& other) const {
    return text == other.text && command == other.command && time == other.time;
  }
};

struct CommandList {
  std::vector<Command> commands;
  std::vector<ListedUsage> history;
};

#endif
