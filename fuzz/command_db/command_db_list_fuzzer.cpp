// The keyword manager's and the filters' reader on arbitrary bytes, in every
// mode. What one accepts must write out as a file the launcher reads, that
// the strict reading accepts, and whose tolerant reading gives the same
// commands.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "command_db/command_list_reader.h"
#include "command_db/command_list_writer.h"
#include "command_db/database_file_reader.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool pipe = data[0] & 1;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (const ListReadMode mode :
       {ListReadMode::KeywordManager, ListReadMode::Filter, ListReadMode::Tolerant}) {
    FilterDatabase list;
    try {
      tansy::MemoryInputStream in(bytes, !pipe);
      list = readCommandList(in, mode);
    } catch (const tansy::Exception&) {
      continue;
    }
    tansy::MemoryOutputStream out;
    writeCommandList(list, out);
    CommandDatabase db([] { return tansy::TimeStamp{1}; });
    tansy::MemoryInputStream launcher(out.bytes());
    readDatabaseFile(launcher, db);
    tansy::MemoryInputStream tolerant(out.bytes());
    const FilterDatabase back = readCommandList(tolerant, ListReadMode::Tolerant);
    if (back.commands.size() != list.commands.size()) std::abort();
    // The writer keeps the file's own rules, so the strict reading accepts
    // it (it throws otherwise) and finds nothing to repair.
    tansy::MemoryInputStream strict(out.bytes());
    if (!(readCommandList(strict, ListReadMode::Filter).history == back.history)) std::abort();
  }
  return 0;
}
