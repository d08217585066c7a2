// The in-memory database of a conversion, and of the keyword manager: an
// ordered list of commands and the usage history, each entry naming its
// command by index into the list.
//
// It is the shape in which the database file's list reader delivers its
// content (command_db/command_list.h), so a file read for a conversion or for
// editing needs no copy.
#ifndef RUVO_FILTERS_FILTER_DATABASE_H
#define RUVO_FILTERS_FILTER_DATABASE_H

#include <string>
#include <string_view>
#include <vector>

#include "command_db/command.h"
#include "command_db/command_list.h"
#include "utility/file/time_stamp.h"

// commands: in list order. history: typed text, command index (below
// commands.size()), time stamp.
using FilterDatabase = CommandList;
using FilterHistoryEntry = ListedUsage;

// The command order of the filters and the keyword manager: the keyword
// without regard to case, then the keyword, path, args and comment by code
// units. Three-way: <0, 0, >0.
int compareCommands(const Command& a, const Command& b);
inline bool commandLess(const Command& a, const Command& b) { return compareCommands(a, b) < 0; }

// A usage as a format reader found it, before it is attached to a command:
// the command is described by its fields (ver 0.1 fills only the keyword).
struct PendingHistoryEntry {
  std::u16string text;
  tansy::TimeStamp time = 0;
  Command command;
};

// How a pending entry finds its command.
enum class MatchRule {
  Keyword,    // equal keyword (ver 0.1)
  AllFields,  // equal keyword, path, args and comment (XML ver 0.2)
};

// Replaces the database's content: the commands sorted stably in command
// order, then every pending entry, taken in the (stable) command order of its
// description, attached to the first command of the list that matches it;
// entries that match none are dropped.
void buildDatabase(FilterDatabase& database, std::vector<Command> commands,
                   std::vector<PendingHistoryEntry> pendingHistory, MatchRule rule);

#endif
