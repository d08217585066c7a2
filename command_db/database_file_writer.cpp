#include "command_db/database_file_writer.h"

#include <boost/numeric/conversion/cast.hpp>

#include "command_db/block_io.h"

void writeDatabaseFile(CommandDatabase& db, tansy::OutputStream& out) {
  const DatabaseTables& tables = db.tables();
  writeCount(out, 1);
  writeCount(out, boost::numeric_cast<std::uint32_t>(tables.commands.size()));
  writeCount(out, tables.commandPool.size());
  writeCommandRecords(out, tables.commands);
  writePoolUnits(out, tables.commandPool.units());

  db.mergePendingHistory();
  writeCount(out, boost::numeric_cast<std::uint32_t>(tables.history.size()));
  writeCount(out, tables.historyPool.size());
  writeHistoryRecords(out, tables.history);
  writePoolUnits(out, tables.historyPool.units());
  out.flush();
}
