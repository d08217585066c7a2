// The Japanese code page (Windows code page 932), converted strictly in both
// directions by generated tables: a byte sequence or a character without an
// exact counterpart is an error, never a "best fit" substitute. The same
// tables serve both builds, so neither depends on the C runtime's locale.
#ifndef TANSY_UTILITY_TEXT_CP932_H
#define TANSY_UTILITY_TEXT_CP932_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tansy {

constexpr std::size_t cp932Invalid = static_cast<std::size_t>(-1);

// Decodes n bytes into dst, which must have room for n code units (no
// sequence yields more units than it has bytes). Returns the number of units
// written, or cp932Invalid when any sequence (including a lead byte cut off
// at the end) has no mapping.
std::size_t decodeCp932(const std::uint8_t* src, std::size_t n, char16_t* dst);

// Encodes n code units into dst, which must have room for 2 * n bytes.
// Returns the number of bytes written, or cp932Invalid when a unit has no
// exact CP932 form (lone surrogates and characters outside the BMP included).
std::size_t encodeCp932(const char16_t* src, std::size_t n, std::uint8_t* dst);

// Whole-string forms; both throw tansy::Exception(BadFormat, "") on failure.
std::u16string multibyteToWide(std::string_view bytes);
std::string wideToMultibyte(std::u16string_view text);

}  // namespace tansy

#endif
