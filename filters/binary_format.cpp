#include "filters/binary_format.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <vector>

#include "command_db/command_list_reader.h"
#include "command_db/command_list_writer.h"

FilterDatabase readBinaryDatabase(tansy::InputStream& in, BinaryReading reading) {
  return readCommandList(in, reading == BinaryReading::Strict ? ListReadMode::Filter : ListReadMode::Tolerant);
}

namespace {

// What the file will hold of a text: everything before the first NUL.
std::u16string_view storedText(const std::u16string& text) {
  const std::u16string_view view(text);
  return view.substr(0, view.find(u'\0'));
}

// Indices of the usages to drop: every one but the newest of its (text,
// command) pair. Two such usages would stand next to each other in the file
// once the history is sorted by command, which the strict reading refuses;
// they come from two commands sharing a keyword in ver 0.1 or from identical
// commands in XML, whose usages all attach to the first of them.
std::vector<bool> olderRepeats(const std::vector<FilterHistoryEntry>& history) {
  std::vector<std::uint32_t> order(history.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const FilterHistoryEntry& x = history[a];
    const FilterHistoryEntry& y = history[b];
    if (x.command != y.command) return x.command < y.command;
    if (const int c = storedText(x.text).compare(storedText(y.text))) return c < 0;
    return x.time > y.time;
  });
  std::vector<bool> drop(history.size(), false);
  for (std::size_t i = 1; i < order.size(); ++i) {
    const FilterHistoryEntry& previous = history[order[i - 1]];
    const FilterHistoryEntry& current = history[order[i]];
    if (previous.command == current.command && storedText(previous.text) == storedText(current.text)) {
      drop[order[i]] = true;
    }
  }
  return drop;
}

}  // namespace

void writeBinaryDatabase(FilterDatabase database, tansy::OutputStream& out) {
  const std::vector<bool> drop = olderRepeats(database.history);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < database.history.size(); ++i) {
    if (drop[i]) continue;
    if (kept != i) database.history[kept] = std::move(database.history[i]);
    ++kept;
  }
  database.history.resize(kept);
  writeCommandList(database, out);
}
