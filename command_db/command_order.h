// The command order of the filters and the keyword manager, and the sort
// into it: both keep commands in this order, and the database file's
// writers store them so.
#ifndef RUVO_COMMAND_DB_COMMAND_ORDER_H
#define RUVO_COMMAND_DB_COMMAND_ORDER_H

#include <vector>

#include "command_db/command.h"

// The keyword without regard to case, then the keyword, path, args and
// comment by code units. Three-way: <0, 0, >0.
int compareCommands(const Command& a, const Command& b);
inline bool commandLess(const Command& a, const Command& b) { return compareCommands(a, b) < 0; }

// Sorts stably in command order.
void sortCommands(std::vector<Command>& commands);

#endif
