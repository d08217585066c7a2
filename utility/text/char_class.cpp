// Case mapping and classification by the generated two-level tables, so that
// both builds behave alike whatever the C runtime's locale.
#include "utility/text/char_class.h"

#include <cstdint>

#include "utility/text/char_tables.h"

namespace tansy {

namespace {

namespace t = char_tables;

constexpr unsigned blockMask = (1u << t::blockBits) - 1;

char16_t mapped(char16_t c, const std::uint8_t* index, const std::uint16_t* blocks) {
  const std::uint16_t delta = blocks[(index[c >> t::blockBits] << t::blockBits) | (c & blockMask)];
  return static_cast<char16_t>((c + delta) & 0xFFFF);
}

bool hasClass(char16_t c, std::uint8_t bit) {
  return (t::classBlocks[(t::classIndex[c >> t::blockBits] << t::blockBits) | (c & blockMask)] &
          bit) != 0;
}

}  // namespace

char16_t toLowerUnit(char16_t c) { return mapped(c, t::lowerIndex, t::lowerBlocks); }
char16_t toUpperUnit(char16_t c) { return mapped(c, t::upperIndex, t::upperBlocks); }

bool isUpperUnit(char16_t c) { return hasClass(c, t::upperBit); }
bool isLowerUnit(char16_t c) { return hasClass(c, t::lowerBit); }
bool isDigitUnit(char16_t c) { return hasClass(c, t::digitBit); }
bool isAlphaUnit(char16_t c) { return hasClass(c, t::alphaBit); }
bool isSpaceUnit(char16_t c) { return hasClass(c, t::spaceBit); }

int compareNoCase(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = toLowerUnit(a[i]);
    const char16_t y = toLowerUnit(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::u16string toLowerCopy(std::u16string_view text) {
  std::u16string copy(text);
  for (char16_t& c : copy) c = toLowerUnit(c);
  return copy;
}

std::u16string toUpperCopy(std::u16string_view text) {
  std::u16string copy(text);
  for (char16_t& c : copy) c = toUpperUnit(c);
  return copy;
}

}  // namespace tansy
