#include "utility/text/value_conversion.h"

#include <stdexcept>

#include "utility/text/char_class.h"
#include "utility/text/number_parse.h"

namespace tansy {
namespace {

void checkRadix(int radix) {
  if (radix < 2 || radix > 36) throw std::invalid_argument("radix out of range");
}

std::u16string digitsOf(std::uint32_t value, int radix, bool negative) {
  checkRadix(radix);
  // 32 binary digits and a sign at most.
  char16_t buffer[33];
  std::size_t at = sizeof buffer / sizeof buffer[0];
  do {
    const std::uint32_t digit = value % static_cast<std::uint32_t>(radix);
    buffer[--at] = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + (digit - 10));
    value /= static_cast<std::uint32_t>(radix);
  } while (value != 0);
  if (negative) buffer[--at] = u'-';
  return std::u16string(buffer + at, buffer + sizeof buffer / sizeof buffer[0]);
}

}  // namespace

std::u16string decimalText(std::uint64_t value) {
  // 20 decimal digits at most.
  char16_t buffer[20];
  std::size_t at = sizeof buffer / sizeof buffer[0];
  do {
    buffer[--at] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  return std::u16string(buffer + at, buffer + sizeof buffer / sizeof buffer[0]);
}

namespace {

bool onlySpaceFrom(std::u16string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (!isSpaceUnit(text[i])) return false;
  }
  return true;
}

std::u16string_view trimSpace(std::u16string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isSpaceUnit(text[begin])) ++begin;
  while (end > begin && isSpaceUnit(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::u16string intToText(std::int32_t value, int radix) {
  if (radix == 10 && value < 0) {
    // Negating in unsigned arithmetic keeps INT32_MIN in range.
    return digitsOf(0u - static_cast<std::uint32_t>(value), radix, true);
  }
  return digitsOf(static_cast<std::uint32_t>(value), radix, false);
}

std::u16string uintToText(std::uint32_t value, int radix) { return digitsOf(value, radix, false); }

bool textToInt(std::u16string_view text, int radix, std::int32_t& value) {
  const ParsedNumber parsed = parseSignedNumber(text, radix);
  if (!onlySpaceFrom(text, parsed.end)) return false;
  value = static_cast<std::int32_t>(parsed.bits);
  return true;
}

bool textToUint(std::u16string_view text, int radix, std::uint32_t& value) {
  const ParsedNumber parsed = parseUnsignedNumber(text, radix);
  if (!onlySpaceFrom(text, parsed.end)) return false;
  value = parsed.bits;
  return true;
}

std::u16string boolToText(bool value) { return value ? u"true" : u"false"; }

bool textToBool(std::u16string_view text, bool& value) {
  const std::u16string_view word = trimSpace(text);
  if (word == u"true") {
    value = true;
    return true;
  }
  if (word == u"false") {
    value = false;
    return true;
  }
  return false;
}

std::u16string toLowerText(std::u16string_view text) { return toLowerCopy(text); }
std::u16string toUpperText(std::u16string_view text) { return toUpperCopy(text); }

}  // namespace tansy
