#include "utility/stream/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace tansy {

std::size_t ViewInputStream::read(void* buffer, std::size_t n) {
  const std::size_t count = std::min(n, bytes_.size() - position_);
  if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  if (count < n) setEnd();
  return count;
}

std::uint32_t ViewInputStream::available() {
  if (!knownSize_) return unknownSize;
  const std::size_t left = bytes_.size() - position_;
  return left >= unknownSize ? unknownSize : static_cast<std::uint32_t>(left);
}

void MemoryOutputStream::write(const void* buffer, std::size_t n) {
  bytes_.append(static_cast<const char*>(buffer), n);
}

void MemoryOutputStream::flush() { ++flushCount_; }

}  // namespace tansy
