// The sort behind every string pool: source indices in ascending code-unit
// order of their strings.
#ifndef RUVO_COMMAND_DB_STRING_SORT_H
#define RUVO_COMMAND_DB_STRING_SORT_H

#include <cstdint>
#include <vector>

#include "command_db/string_pool.h"

// Sorts order, a permutation of indices into strings, so that their strings
// ascend by code units (a proper prefix first). Equal strings end up next to
// each other in no particular order.
void sortStrings(const PoolSource& strings, std::vector<std::uint32_t>& order);

#endif
