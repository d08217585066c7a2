// The database file ver 1.0 as the filters read and write it.
#ifndef RUVO_FILTERS_BINARY_FORMAT_H
#define RUVO_FILTERS_BINARY_FORMAT_H

#include "command_db/command_list_writer.h"
#include "filters/filter_database.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

enum class BinaryReading {
  // A command table out of order, or two neighbouring usages with the same
  // text and command, is BadFormat.
  Strict,
  // The repair of a damaged file: the table is sorted (every usage staying
  // with the command it named) and of neighbouring repeats the first is kept.
  Tolerant,
};

// The commands in file order (sorted when tolerant), the history sorted
// stably by command index. Throws the file's BadFormat errors or the
// stream's.
FilterDatabase readBinaryDatabase(tansy::InputStream& in, BinaryReading reading);

// Writes a valid file, which the strict reading accepts: of the usages with
// one text and one command only the newest is kept (the first of them in the
// database at equal times). Text is cut at an embedded NUL, as the file
// cannot hold one. Flushes at the end. Takes the database by value: a
// conversion moves its database in.
void writeBinaryDatabase(FilterDatabase database, tansy::OutputStream& out);
// The same, with the command part laid out already (see CommandPart).
void writeBinaryDatabase(FilterDatabase database, CommandPart part, tansy::OutputStream& out);

#endif
