// The generated code page tables behind cp932.cpp (cp932_tables.cpp, written
// by scripts/gen_text_tables.py).
#ifndef TANSY_UTILITY_TEXT_CP932_TABLES_H
#define TANSY_UTILITY_TEXT_CP932_TABLES_H

#include <cstdint>

namespace tansy::cp932_tables {

constexpr std::uint16_t singleNone = 0xFFFE;  // the byte is no character
constexpr std::uint16_t singleLead = 0xFFFF;  // the byte starts a two-byte character
constexpr unsigned trailFirst = 0x40;
constexpr unsigned trailLast = 0xFC;
constexpr unsigned trailCount = trailLast - trailFirst + 1;
constexpr unsigned encodeBlockBits = 6;

// Byte -> code unit, singleNone or singleLead.
extern const std::uint16_t singleByte[256];
// Lead byte -> its row in doubleByte.
extern const std::uint8_t leadRow[256];
// Row * trailCount + (trail - trailFirst) -> code unit, 0 when none.
extern const std::uint16_t doubleByte[60 * trailCount];
// Unit >> encodeBlockBits -> block; block * 64 + (unit & 63) in encodeBlocks
// -> the byte (below 0x100) or lead << 8 | trail, 0 when none (and for U+0000).
extern const std::uint16_t encodeIndex[0x10000 >> encodeBlockBits];
extern const std::uint16_t encodeBlocks[];

}  // namespace tansy::cp932_tables

#endif
