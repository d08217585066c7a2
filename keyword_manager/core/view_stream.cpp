#include "keyword_manager/core/view_stream.h"

#include <algorithm>
#include <cstring>

std::size_t ViewInputStream::read(void* buffer, std::size_t n) {
  const std::size_t count = std::min(n, bytes_.size() - position_);
  if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  if (count < n) setEnd();
  return count;
}

std::uint32_t ViewInputStream::available() {
  const std::size_t left = bytes_.size() - position_;
  return left >= unknownSize ? unknownSize : static_cast<std::uint32_t>(left);
}
