// The keyword-file reader over arbitrary bytes; an accepted database writes
// out as a keyword file that reads back with as many commands (their fields
// may differ: a line of CR LF text can hold a lone CR or LF, which the writer
// turns into a space), and as a valid ver 1.0 file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filters/keyword_file_format.h"
#include "fuzz/filters/fuzz_check.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tansy::MemoryInputStream in(std::string_view(reinterpret_cast<const char*>(data), size), false);
  FilterDatabase database;
  try {
    readKeywordFile(in, database);
  } catch (const tansy::Exception&) {
    return 0;
  }
  if (!database.history.empty()) std::abort();
  tansy::MemoryOutputStream out;
  writeKeywordFile(database, out);
  tansy::MemoryInputStream again(out.bytes());
  FilterDatabase back;
  readKeywordFile(again, back);
  if (back.commands.size() != database.commands.size()) std::abort();
  checkWritesValidFile(database);
  return 0;
}
