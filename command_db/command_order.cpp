#include "command_db/command_order.h"

#include <algorithm>
#include <cstdint>

#include <boost/numeric/conversion/cast.hpp>

#include "command_db/string_sort.h"
#include "utility/text/char_class.h"

int compareCommands(const Command& a, const Command& b) {
  if (const int c = tansy::compareNoCase(a.keyword, b.keyword)) return c;
  if (const int c = a.keyword.compare(b.keyword)) return c;
  if (const int c = a.path.compare(b.path)) return c;
  if (const int c = a.args.compare(b.args)) return c;
  return a.comment.compare(b.comment);
}

namespace {

using CommandField = std::u16string Command::*;
constexpr CommandField kTieFields[] = {&Command::keyword, &Command::path, &Command::args,
                                       &Command::comment};
constexpr std::size_t kTieFieldCount = sizeof kTieFields / sizeof kTieFields[0];
// Below this many commands a group of one lower-cased keyword is sorted by
// comparisons; from it on field by field with the string sort.
constexpr std::size_t kFieldSortFrom = 64;

bool tieLess(const std::vector<Command>& commands, std::uint32_t a, std::uint32_t b) {
  const Command& x = commands[a];
  const Command& y = commands[b];
  for (const CommandField field : kTieFields) {
    if (const int c = (x.*field).compare(y.*field)) return c < 0;
  }
  return a < b;
}

// Orders the commands of [first, last), all equal in the fields before
// kTieFields[field], by that field and the ones after it, then by index. A
// large group (real lists hold tens of thousands of commands of one common
// keyword, many of them copies) is sorted one field at a time with the
// string sort, which reads each unit about once, where comparisons of four
// strings would read the long shared beginnings of the paths again for
// every pair compared.
void sortTies(const std::vector<Command>& commands, std::uint32_t* first, std::uint32_t* last,
              std::size_t field) {
  const auto n = static_cast<std::size_t>(last - first);
  if (n < 2) return;
  if (field == kTieFieldCount) {
    std::sort(first, last);
    return;
  }
  if (n < kFieldSortFrom) {
    std::sort(first, last,
              [&commands](std::uint32_t a, std::uint32_t b) { return tieLess(commands, a, b); });
    return;
  }
  std::vector<StringRef> keys(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::u16string& text = commands[first[i]].*kTieFields[field];
    keys[i] = StringRef{text.data(), boost::numeric_cast<std::uint32_t>(text.size()), first[i]};
  }
  std::vector<unsigned char> repeated;
  sortStrings(keys, repeated);
  for (std::size_t i = 0; i < n; ++i) first[i] = keys[i].index;
  keys = {};
  for (std::size_t i = 0; i < n;) {
    std::size_t end = i + 1;
    while (end < n && repeated[end]) ++end;
    sortTies(commands, first + i, first + end, field + 1);
    i = end;
  }
}

// The command order as a permutation: order[i] is the index of the command
// that goes to position i. The keywords are lower-cased once, into one
// buffer, and sorted as strings, which compares them as compareNoCase does
// (it folds unit by unit); only commands of one lower-cased keyword are then
// ordered field by field, and their indices break the last ties, which
// makes the order stable.
std::vector<std::uint32_t> commandOrder(const std::vector<Command>& commands) {
  const auto n = boost::numeric_cast<std::uint32_t>(commands.size());
  std::size_t units = 0;
  for (const Command& c : commands) units += c.keyword.size();
  std::vector<char16_t> lowered;
  lowered.reserve(units);
  for (const Command& c : commands) {
    for (const char16_t u : c.keyword) lowered.push_back(tansy::toLowerUnit(u));
  }
  std::vector<StringRef> keys(n);
  const char16_t* at = lowered.data();
  for (std::uint32_t i = 0; i < n; ++i) {
    const auto size = boost::numeric_cast<std::uint32_t>(commands[i].keyword.size());
    keys[i] = StringRef{at, size, i};
    at += size;
  }
  std::vector<unsigned char> repeated;
  sortStrings(keys, repeated);

  std::vector<std::uint32_t> order(n);
  for (std::uint32_t i = 0; i < n; ++i) order[i] = keys[i].index;
  for (std::uint32_t i = 0; i < n;) {
    std::uint32_t end = i + 1;
    while (end < n && repeated[end]) ++end;
    sortTies(commands, order.data() + i, order.data() + end, 0);
    i = end;
  }
  return order;
}

// items[i] becomes what items[order[i]] was, cycle by cycle, without a
// second array of items.
template <class T>
void permute(std::vector<T>& items, const std::vector<std::uint32_t>& order) {
  std::vector<bool> placed(items.size(), false);
  for (std::size_t start = 0; start < items.size(); ++start) {
    if (placed[start] || order[start] == start) continue;
    T held = std::move(items[start]);
    std::size_t to = start;
    for (;;) {
      placed[to] = true;
      const std::size_t from = order[to];
      if (from == start) {
        items[to] = std::move(held);
        break;
      }
      items[to] = std::move(items[from]);
      to = from;
    }
  }
}

}  // namespace

// A list read from a file that the filters wrote is in order already, which
// one look at each neighbour tells.
void sortCommands(std::vector<Command>& commands) {
  if (std::is_sorted(commands.begin(), commands.end(), commandLess)) return;
  permute(commands, commandOrder(commands));
}
