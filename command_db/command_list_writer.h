// Writing a CommandList as a database file ver 1.0, as the keyword manager
// and the conversion filters do.
#ifndef RUVO_COMMAND_DB_COMMAND_LIST_WRITER_H
#define RUVO_COMMAND_DB_COMMAND_LIST_WRITER_H

#include "command_db/command_list.h"
#include "utility/stream/output_stream.h"

// The command records go in table order with lowerKeyword computed afresh,
// the usages sorted by text and, for equal texts, newest first (stably).
// Every usage must name a command of the list (else std::out_of_range).
// Throws the stream's errors; flushes at the end.
void writeCommandList(const CommandList& list, tansy::OutputStream& out);

#endif
