#include "filters/binary_format.h"

#include <utility>

#include "command_db/command_list_reader.h"
#include "command_db/command_list_writer.h"

FilterDatabase readBinaryDatabase(tansy::InputStream& in, BinaryReading reading) {
  return readCommandList(
      in, reading == BinaryReading::Strict ? ListReadMode::Filter : ListReadMode::Tolerant);
}

void writeBinaryDatabase(FilterDatabase database, tansy::OutputStream& out) {
  // The list writer keeps only the newest usage of each (text, command) pair.
  writeCommandList(database, out);
}

void writeBinaryDatabase(FilterDatabase database, CommandPart part, tansy::OutputStream& out) {
  writeCommandList(database, std::move(part), out);
}
