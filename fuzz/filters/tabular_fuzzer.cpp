// The table reader over arbitrary bytes, as CSV and as TSV. An accepted
// table writes out in the same dialect as a table that reads back as the
// same commands (neither dialect loses anything the reader can produce: a
// field read from TSV holds no TAB, CR or LF, and no field holds a NUL or
// a lone surrogate), and as a valid ver 1.0 file. Writing those commands
// again gives the same bytes: the text mark in front of a field that a
// spreadsheet would evaluate is put where the reader takes it off, and
// nowhere else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filters/tabular/table_format.h"
#include "fuzz/filters/fuzz_check.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

namespace {

void check(std::string_view bytes, TableDialect dialect) {
  tansy::MemoryInputStream in(bytes, false);
  FilterDatabase database;
  try {
    readTable(in, dialect, database);
  } catch (const tansy::Exception& e) {
    if (e.kind() != tansy::ErrorKind::BadFormat || e.detail().empty()) std::abort();
    return;
  }
  if (!database.history.empty()) std::abort();
  tansy::MemoryOutputStream out;
  writeTable(database, dialect, out);
  tansy::MemoryInputStream again(out.bytes());
  FilterDatabase back;
  readTable(again, dialect, back);
  if (!(back.commands == database.commands)) std::abort();
  tansy::MemoryOutputStream second;
  writeTable(back, dialect, second);
  if (second.bytes() != out.bytes()) std::abort();
  checkWritesValidFile(database);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes, TableDialect::Csv);
  check(bytes, TableDialect::Tsv);
  return 0;
}
