#include "command_db/database_file_reader.h"

#include <algorithm>

#include "command_db/block_io.h"
#include "utility/exception.h"

namespace {

bool commandsValid(const DatabaseTables& t) {
  const std::uint32_t length = t.commandPool.size();
  if (!t.commandPool.endsWithNul()) return false;
  return std::all_of(t.commands.begin(), t.commands.end(), [&](const CommandRecord& r) {
    return r.keyword < length && r.lowerKeyword < length && r.path < length && r.args < length &&
           r.comment < length;
  });
}

bool historyValid(const DatabaseTables& t) {
  const std::uint32_t length = t.historyPool.size();
  const std::size_t commands = t.commands.size();
  if (!t.historyPool.endsWithNul()) return false;
  return std::all_of(t.history.begin(), t.history.end(), [&](const HistoryRecord& h) {
    return h.text < length && h.command < commands;
  });
}

}  // namespace

void readDatabaseFile(tansy::InputStream& in, CommandDatabase& db) {
  db.clear();
  if (readCount(in) != 1)
    throw tansy::Exception(tansy::ErrorKind::BadFormat, u"サポートしていないバージョンです。");

  DatabaseTables tables;
  const std::uint32_t commandCount = readCount(in);
  const std::uint32_t commandPoolLength = readCount(in);
  tables.commands = readCommandRecords(in, commandCount);
  tables.commandPool = StringPool(readPoolUnits(in, commandPoolLength));
  if (!commandsValid(tables))
    throw tansy::Exception(tansy::ErrorKind::BadFormat, u"コマンドデータが不正です。");

  const std::uint32_t historyCount = readCount(in);
  const std::uint32_t historyPoolLength = readCount(in);
  tables.history = readHistoryRecords(in, historyCount);
  tables.historyPool = StringPool(readPoolUnits(in, historyPoolLength));
  if (!historyValid(tables))
    throw tansy::Exception(tansy::ErrorKind::BadFormat, u"履歴データが不正です。");

  db.adoptTables(std::move(tables));
}
