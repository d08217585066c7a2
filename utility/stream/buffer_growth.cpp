#include "utility/stream/buffer_growth.h"

#include <limits>
#include <new>

namespace tansy {

namespace {

// Half the address space: no block beyond it can be allocated, and sizes
// below it can be doubled without overflow.
constexpr std::size_t maxBuffer = std::numeric_limits<std::size_t>::max() / 2;

}  // namespace

std::size_t grownSize(std::size_t current, std::size_t minimum) {
  if (minimum > maxBuffer) throwBadAllocation();
  std::size_t size = current < 1024 ? 1024 : current;
  while (size < minimum) size *= 2;
  if (size == current) size = current * 2;
  return size > maxBuffer ? maxBuffer : size;
}

std::unique_ptr<std::uint8_t[]> allocateBytes(std::size_t n) {
  std::uint8_t* block = new (std::nothrow) std::uint8_t[n];
  if (block == nullptr) throwBadAllocation();
  return std::unique_ptr<std::uint8_t[]>(block);
}

}  // namespace tansy
