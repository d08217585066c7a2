// Reading the database file ver 1.0 into a FilterDatabase, with the checks and
// messages of the keyword manager and the conversion filters (the launcher
// has its own reader, database_file_reader.h).
#ifndef RUVO_COMMAND_DB_COMMAND_LIST_READER_H
#define RUVO_COMMAND_DB_COMMAND_LIST_READER_H

#include "command_db/command_list.h"
#include "utility/stream/input_stream.h"

enum class ListReadMode {
  // Accepts a command table out of order and repeated usages.
  KeywordManager,
  // Rejects both with BadFormat and an empty detail.
  Filter,
  // Repairs both: the command records are sorted stably into table order
  // (usages follow their commands), and of neighbouring usages with the same
  // text and command only the first is kept.
  Tolerant,
};

// Throws tansy::Exception of kind BadFormat: "サポートしていないファイルバージョ
// ンです。"; an empty detail for a pool that does not end in NUL (and, by
// mode, for order and repeats); "不正な文字列の参照がありました" for an offset
// outside its pool; "存在しないコマンドの履歴がありました。" for a usage of a
// command index beyond the table; or the stream's errors.
//
// The commands come in file order (sorted in Tolerant mode); lowerKeyword is
// not kept. The history is sorted stably by command index, each command's
// usages keeping their file order.
FilterDatabase readCommandList(tansy::InputStream& in, ListReadMode mode);

#endif
