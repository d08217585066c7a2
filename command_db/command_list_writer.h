// Writing a CommandList as a database file ver 1.0, as the keyword manager
// and the conversion filters do.
#ifndef RUVO_COMMAND_DB_COMMAND_LIST_WRITER_H
#define RUVO_COMMAND_DB_COMMAND_LIST_WRITER_H

#include "command_db/command_list.h"
#include "utility/stream/output_stream.h"

// The command records go in table order with lowerKeyword computed afresh,
// the usages sorted by text and, for equal texts, newest first (stably).
// The file holds each (text, command) pair once: of the usages of one pair
// only the newest is written (the first of them in the list at equal
// times), so the strict reading accepts what this writes. Texts and fields
// are cut at an embedded NUL, as the file cannot hold one.
// Every usage must name a command of the list (else std::out_of_range,
// before anything is written). Throws the stream's errors; flushes at the
// end.
void writeCommandList(const CommandList& list, tansy::OutputStream& out);

#endif
