// The number of set bits of a 64-bit word, for the masks of the keyword
// search.
#ifndef RUVO_COMMAND_DB_BIT_COUNT_H
#define RUVO_COMMAND_DB_BIT_COUNT_H

#include <cstdint>

inline unsigned bitCount(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<unsigned>((x * 0x0101010101010101ull) >> 56);
}

#endif
