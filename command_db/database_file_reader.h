// The launcher's reader of the database file ver 1.0 ("*.ruvo_bin_10").
#ifndef RUVO_COMMAND_DB_DATABASE_FILE_READER_H
#define RUVO_COMMAND_DB_DATABASE_FILE_READER_H

#include "command_db/command_database.h"
#include "utility/stream/input_stream.h"

// Replaces the content of db with the file's. Throws tansy::Exception of kind
// BadFormat ("サポートしていないバージョンです。", "コマンドデータが不正です。",
// "履歴データが不正です。") or the stream's errors; on any failure db is left
// empty. Sort orders and string starts are not verified: such a file only
// makes searches miss or repeat entries. lastTime is not changed.
void readDatabaseFile(tansy::InputStream& in, CommandDatabase& db);

#endif
