// Growth of the streams' own raw buffers: geometric, so that a long token or
// line costs linear time, and reported as the standard library's
// out-of-memory exception with the text "bad allocation".
#ifndef TANSY_UTILITY_STREAM_BUFFER_GROWTH_H
#define TANSY_UTILITY_STREAM_BUFFER_GROWTH_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "utility/exception.h"

namespace tansy {

// The next size of a buffer of `current` bytes that must hold `minimum`:
// at least double. Throws the out-of-memory exception when that size cannot
// exist.
std::size_t grownSize(std::size_t current, std::size_t minimum);

// An uninitialised block of n bytes, or the out-of-memory exception.
std::unique_ptr<std::uint8_t[]> allocateBytes(std::size_t n);

}  // namespace tansy

#endif
