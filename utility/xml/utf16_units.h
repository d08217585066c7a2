// UTF-16LE code units as the look-ahead window and the output streams carry
// them: pairs of bytes, low byte first, with no alignment guarantee.
#ifndef TANSY_UTILITY_XML_UTF16_UNITS_H
#define TANSY_UTILITY_XML_UTF16_UNITS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// Both builds run on little-endian machines, so a unit's bytes are its
// in-memory representation and whole runs are copied with memcpy.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "UTF-16LE is copied as it is in memory");

namespace tansy {

inline char16_t loadUnit(const std::uint8_t* p) {
  char16_t c;
  std::memcpy(&c, p, sizeof c);
  return c;
}

inline void copyUnits(char16_t* dst, const std::uint8_t* src, std::size_t count) {
  if (count > 0) std::memcpy(dst, src, count * sizeof(char16_t));
}

}  // namespace tansy

#endif
