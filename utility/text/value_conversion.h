// Conversions between settings values and their text, as the settings files
// and the XML database formats store them. The rules are those of the C
// runtime's _itow / _ultow / wcstol / wcstoul, with Windows' 32-bit long, the
// same in both builds.
#ifndef TANSY_UTILITY_TEXT_VALUE_CONVERSION_H
#define TANSY_UTILITY_TEXT_VALUE_CONVERSION_H

#include <cstdint>
#include <string>
#include <string_view>

namespace tansy {

// Radix 2 to 36; anything else throws std::invalid_argument. A negative value
// gets a minus sign in radix 10 only; in any other radix its two's complement
// bits are written, as _itow does. Digits above 9 are lowercase.
std::u16string intToText(std::int32_t value, int radix = 10);
std::u16string uintToText(std::uint32_t value, int radix = 10);
// The same in radix 10 for counts and sizes beyond 32 bits.
std::u16string decimalText(std::uint64_t value);

// Leading white space and a sign are accepted; the text is good when only
// white space follows the number, so an empty or all-space text gives 0.
// Out-of-range numbers clamp as wcstol / wcstoul clamp them. On failure the
// value is left as it was and the result is false.
bool textToInt(std::u16string_view text, int radix, std::int32_t& value);
bool textToUint(std::u16string_view text, int radix, std::uint32_t& value);

// "true" or "false".
std::u16string boolToText(bool value);
// White space around the word is ignored; the word itself must be exactly
// "true" or "false" (case matters).
bool textToBool(std::u16string_view text, bool& value);

// Unit-by-unit case mapping, the same in both builds.
std::u16string toLowerText(std::u16string_view text);
std::u16string toUpperText(std::u16string_view text);

}  // namespace tansy

#endif
