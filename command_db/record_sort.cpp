#include "command_db/record_sort.h"

#include <algorithm>
#include <numeric>

// A table is mostly in order already (written by us, or sorted by the
// filters); otherwise the records are sorted with their indices beside them,
// which break the ties, rather than through an index into the records.
std::vector<std::uint32_t> tableOrder(const std::vector<CommandRecord>& records) {
  const auto n = static_cast<std::uint32_t>(records.size());
  std::vector<std::uint32_t> order(n);
  if (std::is_sorted(records.begin(), records.end(), recordLess)) {
    std::iota(order.begin(), order.end(), 0u);
    return order;
  }
  struct Indexed {
    CommandRecord record;
    std::uint32_t index;
  };
  std::vector<Indexed> indexed(n);
  for (std::uint32_t i = 0; i < n; ++i) indexed[i] = Indexed{records[i], i};
  std::sort(indexed.begin(), indexed.end(), [](const Indexed& a, const Indexed& b) {
    if (recordLess(a.record, b.record)) return true;
    if (recordLess(b.record, a.record)) return false;
    return a.index < b.index;
  });
  for (std::uint32_t i = 0; i < n; ++i) order[i] = indexed[i].index;
  return order;
}
