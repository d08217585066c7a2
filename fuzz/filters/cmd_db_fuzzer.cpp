// The ver 0.1 reader (CP932 XML) over arbitrary bytes; an accepted database
// writes out as ver 0.1 again and as a valid ver 1.0 file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "filters/cmd_db_format.h"
#include "fuzz/filters/fuzz_check.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tansy::MemoryInputStream in(std::string_view(reinterpret_cast<const char*>(data), size), false);
  FilterDatabase database;
  try {
    readCmdDbFile(in, database);
  } catch (const tansy::Exception&) {
    return 0;
  }
  // Everything read came from CP932, so it has a CP932 form.
  tansy::MemoryOutputStream out;
  writeCmdDbFile(database, out);
  checkWritesValidFile(database);
  return 0;
}
