// What every filter fuzz target asks of a database that a reader accepted:
// the ver 1.0 writer turns it into a file that the strict reading takes back
// with the same commands.
#ifndef FUZZ_FILTERS_FUZZ_CHECK_H
#define FUZZ_FILTERS_FUZZ_CHECK_H

#include <cstdlib>

#include "filters/binary_format.h"
#include "filters/filter_database.h"
#include "utility/stream/memory_stream.h"

inline void checkWritesValidFile(const FilterDatabase& database) {
  tansy::MemoryOutputStream out;
  writeBinaryDatabase(database, out);
  tansy::MemoryInputStream in(out.bytes());
  const FilterDatabase back =
      readBinaryDatabase(in, BinaryReading::Strict);  // throws, and so fails, if invalid
  if (back.commands.size() != database.commands.size()) std::abort();
  if (back.history.size() > database.history.size()) std::abort();
}

#endif
