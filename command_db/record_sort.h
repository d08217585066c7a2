// Stable sorts of the database's records: command records into table order,
// and records by a command index in linear time (the history follows its
// commands).
#ifndef RUVO_COMMAND_DB_RECORD_SORT_H
#define RUVO_COMMAND_DB_RECORD_SORT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "command_db/command.h"

// The stable table order of the records (recordLess) as a permutation:
// order[i] is the index of the record that goes to position i.
std::vector<std::uint32_t> tableOrder(const std::vector<CommandRecord>& records);

// Sorts items stably by indexOf(item), every index being below count.
template <class T, class IndexOf>
void stableSortByIndex(std::vector<T>& items, std::size_t count, IndexOf indexOf) {
  const auto byIndex = [&](const T& a, const T& b) { return indexOf(a) < indexOf(b); };
  if (std::is_sorted(items.begin(), items.end(), byIndex)) return;
  std::vector<std::size_t> start(count + 1, 0);
  for (const T& item : items) ++start[static_cast<std::size_t>(indexOf(item)) + 1];
  for (std::size_t i = 0; i < count; ++i) start[i + 1] += start[i];
  std::vector<T> sorted(items.size());
  for (T& item : items) sorted[start[static_cast<std::size_t>(indexOf(item))]++] = std::move(item);
  items = std::move(sorted);
}

#endif
