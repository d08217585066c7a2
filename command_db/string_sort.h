// The sort behind every string pool, and behind the command order of the
// conversion filters: strings in ascending code-unit order.
#ifndef RUVO_COMMAND_DB_STRING_SORT_H
#define RUVO_COMMAND_DB_STRING_SORT_H

#include <cstdint>
#include <string_view>
#include <vector>

#include "command_db/parallel_parts.h"

// One string to sort, by its units, and what it stands for.
struct StringRef {
  const char16_t* data;
  std::uint32_t size;
  std::uint32_t index;

  std::u16string_view view() const { return std::u16string_view(data, size); }
};

// Sorts the strings so that they ascend by code units (a proper prefix
// first). Equal strings end up next to each other in no particular order;
// repeated[i] becomes 1 where strings[i] equals strings[i - 1], else 0.
// A large list is sorted on several threads (threads says how many and from
// what size); the calling thread waits for them.
void sortStrings(std::vector<StringRef>& strings, std::vector<unsigned char>& repeated,
                 const ThreadUse& threads = ThreadUse::machine());

#endif
