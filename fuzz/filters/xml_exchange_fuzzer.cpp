// The XML ver 0.2 reader over arbitrary bytes; an accepted database writes
// out as XML that reads back the same, and as a valid ver 1.0 file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filters/xml_exchange_format.h"
#include "fuzz/filters/fuzz_check.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tansy::MemoryInputStream in(std::string_view(reinterpret_cast<const char*>(data), size), false);
  FilterDatabase database;
  try {
    readXmlExchangeFile(in, database);
  } catch (const tansy::Exception&) {
    return 0;
  }
  tansy::MemoryOutputStream out;
  writeXmlExchangeFile(database, out);
  tansy::MemoryInputStream again(out.bytes());
  FilterDatabase back;
  readXmlExchangeFile(again, back);
  if (!(back.commands == database.commands) || back.history.size() != database.history.size())
    std::abort();
  checkWritesValidFile(database);
  return 0;
}
