#include "utility/stream/input_stream.h"

#include <algorithm>

#include "utility/exception.h"

namespace tansy {

namespace {}

InputStream::~InputStream() = default;

std::size_t InputStream::readUpTo(void* buffer, std::size_t n) {
  return read(buffer, std::min<std::uint64_t>(n, available()));
}

void InputStream::readExact(void* buffer, std::size_t n) {
  if (read(buffer, n) < n) throw Exception(endOfStreamText);
}

std::uint32_t InputStream::available() { return unknownSize; }

void InputStream::skip(std::uint64_t n) { skipBlocks(n, false); }

void InputStream::skipExact(std::uint64_t n) { skipBlocks(n, true); }

bool InputStream::isEnd() const { return end_; }

// n / 256 full blocks, then n % 256 bytes; a short block ends the skip.
void InputStream::skipBlocks(std::uint64_t n, bool exact) {
  unsigned char scratch[256];
  while (n > 0) {
    const std::size_t block = static_cast<std::size_t>(std::min<std::uint64_t>(n, sizeof scratch));
    if (read(scratch, block) < block) {
      if (exact) throw Exception(endOfStreamText);
      return;
    }
    n -= block;
  }
}

}  // namespace tansy
