// wcstol / wcstoul as the Windows C runtime does them: long is 32 bits, white
// space is iswspace's, digits are the ASCII ones and the decimal digits of
// the scripts the runtime knows (full-width digits included), and letters
// count as digits of radix 11 and up only in ASCII.
#include "utility/text/number_parse.h"

#include <cstdint>

#include "utility/text/char_class.h"

namespace tansy {

namespace {

// The first units of the runs of ten decimal digits that the runtime reads.
constexpr char16_t digitZeros[] = {
    0x0030, 0x0660, 0x06F0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0C66,
    0x0CE6, 0x0D66, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x17E0, 0x1810, 0xFF10,
};

// The digit's value, or 36 (no digit of any radix) for anything else.
unsigned digitValue(char16_t c) {
  for (char16_t zero : digitZeros) {
    if (c >= zero && c < zero + 10) return c - zero;
  }
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 36;
}

// The digits after white space, a sign and the prefix; the value stops
// growing at max (overflow set) while the digits are read on to their end,
// as the runtime does.
struct Magnitude {
  std::uint64_t value;
  std::size_t end;  // 0 when there was no number
  bool overflow;
  bool negative;
};

Magnitude parseMagnitude(std::u16string_view text, int radix, std::uint64_t max) {
  const Magnitude none{0, 0, false, false};
  if (radix < 0 || radix == 1 || radix > 36) return none;
  std::size_t i = 0;
  while (i < text.size() && isSpaceUnit(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  // "0x" only introduces a number: when no hex digit follows, nothing was read.
  const bool zeroThenX = i + 1 < text.size() && digitValue(text[i]) == 0 &&
                         (text[i + 1] == u'x' || text[i + 1] == u'X');
  unsigned base = static_cast<unsigned>(radix);
  if ((base == 0 || base == 16) && zeroThenX) {
    base = 16;
    i += 2;
  } else if (base == 0) {
    base = i < text.size() && digitValue(text[i]) == 0 ? 8 : 10;
  }

  std::uint64_t value = 0;
  bool overflow = false;
  bool anyDigit = false;
  for (; i < text.size(); ++i) {
    const unsigned digit = digitValue(text[i]);
    if (digit >= base) break;
    anyDigit = true;
    if (overflow) continue;
    if (value > (max - digit) / base) {
      overflow = true;
    } else {
      value = value * base + digit;
    }
  }
  if (!anyDigit) return none;
  return Magnitude{value, i, overflow, negative};
}

ParsedNumber parseNumber(std::u16string_view text, int radix, bool isSigned) {
  const Magnitude m = parseMagnitude(text, radix, 0xFFFFFFFFu);
  if (m.end == 0) return ParsedNumber{0, 0, false};
  const auto value = static_cast<std::uint32_t>(m.value);
  ParsedNumber result{value, m.end, m.overflow};
  if (isSigned) {
    const std::uint32_t limit = m.negative ? 0x80000000u : 0x7FFFFFFFu;
    if (m.overflow || value > limit) {
      result.overflow = true;
      result.bits = limit;
    } else if (m.negative) {
      result.bits = 0u - value;
    }
  } else if (m.overflow) {
    result.bits = 0xFFFFFFFFu;
  } else if (m.negative) {
    result.bits = 0u - value;
  }
  return result;
}

}  // namespace

ParsedNumber parseSignedNumber(std::u16string_view text, int radix) {
  return parseNumber(text, radix, true);
}

ParsedNumber parseUnsignedNumber(std::u16string_view text, int radix) {
  return parseNumber(text, radix, false);
}

ParsedNumber64 parseSignedNumber64(std::u16string_view text, int radix) {
  const Magnitude m = parseMagnitude(text, radix, ~std::uint64_t{0});
  if (m.end == 0) return ParsedNumber64{0, 0, false};
  const std::uint64_t limit = m.negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  if (m.overflow || m.value > limit) return ParsedNumber64{limit, m.end, true};
  return ParsedNumber64{m.negative ? 0u - m.value : m.value, m.end, false};
}

}  // namespace tansy
