// Number parsing with the C runtime's wcstol / wcstoul rules on UTF-16 text,
// with Windows' 32-bit long in both builds.
#ifndef TANSY_UTILITY_TEXT_NUMBER_PARSE_H
#define TANSY_UTILITY_TEXT_NUMBER_PARSE_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tansy {

struct ParsedNumber {
  std::uint32_t bits;  // the value (for the signed parse, its two's complement bits)
  std::size_t end;     // index after the number; 0 when there was no number
  bool overflow;       // the value was clamped, as the CRT clamps with ERANGE
};

// Leading white space, an optional sign, for radix 16 an optional "0x", then
// digits of the radix (2 to 36, or 0 for the C prefixes). Overflow clamps to
// LONG_MAX / LONG_MIN, or ULONG_MAX for the unsigned parse; the unsigned
// parse negates after a minus sign, as wcstoul does.
ParsedNumber parseSignedNumber(std::u16string_view text, int radix);
ParsedNumber parseUnsignedNumber(std::u16string_view text, int radix);

struct ParsedNumber64 {
  std::uint64_t bits;  // the value's two's complement bits
  std::size_t end;     // index after the number; 0 when there was no number
  bool overflow;       // clamped to INT64_MAX / INT64_MIN, as with ERANGE
};

// _wcstoi64: the same rules with a 64-bit signed value.
ParsedNumber64 parseSignedNumber64(std::u16string_view text, int radix);

}  // namespace tansy

#endif
