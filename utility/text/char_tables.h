// The generated case and class tables behind char_class.cpp (char_tables.cpp,
// written by scripts/gen_text_tables.py). Each is two-level: the unit's high
// bits pick one of the distinct blocks of 64 units, which are shared.
#ifndef TANSY_UTILITY_TEXT_CHAR_TABLES_H
#define TANSY_UTILITY_TEXT_CHAR_TABLES_H

#include <cstdint>

namespace tansy::char_tables {

constexpr unsigned blockBits = 6;
constexpr unsigned blockCount = 0x10000 >> blockBits;

enum ClassBit : std::uint8_t {
  upperBit = 1,
  lowerBit = 2,
  digitBit = 4,
  alphaBit = 8,
  spaceBit = 16,
};

// Case mappings stored as the difference (modulo 0x10000) to the unit.
extern const std::uint8_t lowerIndex[blockCount];
extern const std::uint16_t lowerBlocks[];
extern const std::uint8_t upperIndex[blockCount];
extern const std::uint16_t upperBlocks[];
// ClassBit sets.
extern const std::uint8_t classIndex[blockCount];
extern const std::uint8_t classBlocks[];

}  // namespace tansy::char_tables

#endif
