// The launcher's reader on arbitrary bytes. A file it accepts must survive
// adding, recording, merging, searching and a save that reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "command_db/database_file_reader.h"
#include "command_db/database_file_writer.h"
#include "command_db/keyword_search.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool pipe = data[0] & 1;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  CommandDatabase db([] { return tansy::TimeStamp{1000}; });
  try {
    tansy::MemoryInputStream in(bytes, !pipe);
    readDatabaseFile(in, db);
  } catch (const tansy::Exception&) {
    if (db.commandCount() != 0 || db.historyCount() != 0) std::abort();
    return 0;
  }

  KeywordSearch search;
  for (const char16_t* text : {u"a", u"A", u"ab", u"\u3042"}) {
    for (const std::uint32_t i : search.search(db, text, 8)) {
      if (i >= db.commandCount()) std::abort();
    }
  }
  if (db.commandCount() > 0) db.recordUsage(u"a", db.commandCount() - 1);
  db.addCommand({u"fuzz", u"p", u"", u""});
  db.recordUsage(u"b", 0);

  tansy::MemoryOutputStream out;
  writeDatabaseFile(db, out);
  CommandDatabase again;
  tansy::MemoryInputStream back(out.bytes());
  readDatabaseFile(back, again);  // throws, and so fails the run, if the save broke the file
  tansy::MemoryOutputStream second;
  writeDatabaseFile(again, second);
  if (second.bytes() != out.bytes()) std::abort();
  return 0;
}
