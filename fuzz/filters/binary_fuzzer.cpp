// The ver 1.0 reader in both readings over arbitrary bytes, of a source whose
// size is unknown (as the callbacks of Convert are). What the strict reading
// accepts the tolerant one accepts unchanged; what either accepts writes out
// as a valid file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filters/binary_format.h"
#include "fuzz/filters/fuzz_check.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

namespace {

bool readAs(std::string_view bytes, BinaryReading reading, FilterDatabase& out) {
  tansy::MemoryInputStream in(bytes, false);
  try {
    out = readBinaryDatabase(in, reading);
    return true;
  } catch (const tansy::Exception&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FilterDatabase strict;
  FilterDatabase tolerant;
  const bool strictOk = readAs(bytes, BinaryReading::Strict, strict);
  const bool tolerantOk = readAs(bytes, BinaryReading::Tolerant, tolerant);
  if (strictOk && !tolerantOk) std::abort();
  if (strictOk &&
      (!(strict.commands == tolerant.commands) || !(strict.history == tolerant.history)))
    std::abort();
  if (tolerantOk) checkWritesValidFile(tolerant);
  return 0;
}
