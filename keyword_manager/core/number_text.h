// Numbers as the keyword manager's command line and settings file read
// them: the C runtime's conversions, which stop at the first unit that is no
// digit and give 0 when there is none, instead of refusing the text.
#ifndef RUVO_KEYWORD_MANAGER_CORE_NUMBER_TEXT_H
#define RUVO_KEYWORD_MANAGER_CORE_NUMBER_TEXT_H

#include <cstdint>
#include <string_view>

// The 64-bit decimal conversion (_wcstoi64) truncated to 32 bits: "513"
// gives 0x201, "-1" 0xFFFFFFFF, "0x201" 0.
std::uint32_t truncatedDecimal(std::u16string_view text);
// The signed decimal conversion (wcstol), clamped to 32 bits.
std::int32_t runtimeDecimal(std::u16string_view text);
// The unsigned hexadecimal conversion (wcstoul, radix 16): "ff01" gives
// 0xFF01.
std::uint32_t runtimeHexadecimal(std::u16string_view text);

#endif
