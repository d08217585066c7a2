// The launcher's writer of the database file ver 1.0.
#ifndef RUVO_COMMAND_DB_DATABASE_FILE_WRITER_H
#define RUVO_COMMAND_DB_DATABASE_FILE_WRITER_H

#include "command_db/command_database.h"
#include "utility/stream/output_stream.h"

// Writes the command blocks, merges the pending history into the saved one
// (db changes too), writes the history blocks and flushes. Throws the
// stream's errors.
void writeDatabaseFile(CommandDatabase& db, tansy::OutputStream& out);

#endif
