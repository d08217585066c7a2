#include "filters/command_lookup.h"

#include <algorithm>
#include <cstring>

#include "utility/text/char_class.h"

namespace {

std::uint64_t mix(std::uint64_t x) {
  x *= 0x9E3779B97F4A7C15ull;
  return x ^ (x >> 29);
}

// Four units at a time; the length goes in last, so that "ab" + "c" and
// "a" + "bc" hash apart.
std::uint64_t hashUnits(std::u16string_view s, std::uint64_t hash) {
  const char16_t* p = s.data();
  std::size_t n = s.size();
  for (; n >= 4; p += 4, n -= 4) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    hash = mix(hash ^ word);
  }
  std::uint64_t last = 0;
  std::memcpy(&last, p, n * sizeof(char16_t));
  return mix(hash ^ last ^ (std::uint64_t{s.size()} << 48));
}

}  // namespace

std::uint64_t CommandLookup::hashOf(const Command& c) const {
  std::uint64_t hash = hashUnits(c.keyword, 1);
  if (rule_ == MatchRule::AllFields) {
    hash = hashUnits(c.path, hash);
    hash = hashUnits(c.args, hash);
    hash = hashUnits(c.comment, hash);
  }
  return hash;
}

bool CommandLookup::matches(const Command& command, const Command& description) const {
  return rule_ == MatchRule::Keyword ? command.keyword == description.keyword
                                     : command == description;
}

// The table is kept at most half full; each key holds its first command
// only, the list being filled in order.
void CommandLookup::buildTable() {
  std::size_t size = 16;
  while (size < 2 * commands_.size()) size *= 2;
  slots_.assign(size, Slot{0, kNone});
  mask_ = size - 1;
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    const std::uint64_t hash = hashOf(c);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = static_cast<std::size_t>(hash) & mask_;; at = (at + 1) & mask_) {
      Slot& slot = slots_[at];
      if (slot.command == kNone) {
        slot = Slot{tag, static_cast<std::uint32_t>(i)};
        break;
      }
      if (slot.hash == tag && matches(commands_[slot.command], c)) break;
    }
  }
}

CommandLookup::CommandLookup(const std::vector<Command>& commands, MatchRule rule)
    : commands_(commands), rule_(rule) {}

// Usages as the filters write them follow their commands. A usage of the
// command found last is known at once (the first command that matches one
// description matches no other first); the search for a later one starts
// there and gallops forward through the sorted list: a few comparisons
// however many commands lie between. A usage before that point (a list in
// another order) goes to the table. before(c) tells whether command c orders
// before everything that matches; the first command at or after that point
// matches or none does. The hash is only worked out for the table.
template <class Hash, class Before, class Matches>
std::uint32_t CommandLookup::find(Hash hashLater, Before before, Matches matches) {
  const auto count = static_cast<std::uint32_t>(commands_.size());
  if (last_ < count && matches(commands_[last_])) return last_;
  if (last_ < count && before(commands_[last_])) {
    std::uint32_t low = last_;  // orders before
    std::uint32_t step = 1;
    std::uint32_t high = low + 1;
    while (high < count && before(commands_[high])) {
      low = high;
      step = step < count ? 2 * step : step;
      high = count - low > step ? low + step : count;
    }
    const auto at = static_cast<std::uint32_t>(
        std::partition_point(commands_.begin() + low + 1, commands_.begin() + high,
                             [&](const Command& c) { return before(c); }) -
        commands_.begin());
    if (at < count && matches(commands_[at])) return last_ = at;
    return kNone;
  }

  if (slots_.empty()) buildTable();
  const std::uint64_t hash = hashLater();
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t at = static_cast<std::size_t>(hash) & mask_;; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.command == kNone) return kNone;
    if (slot.hash == tag && matches(commands_[slot.command])) return last_ = slot.command;
  }
}

std::uint32_t CommandLookup::find(const Command& description) {
  if (rule_ == MatchRule::Keyword) return findKeyword(description.keyword);
  return find([&] { return hashOf(description); },
              [&](const Command& c) { return commandLess(c, description); },
              [&](const Command& c) { return c == description; });
}

// The order of the list by keyword alone: commands of one keyword stand
// together in it.
std::uint32_t CommandLookup::findKeyword(std::u16string_view keyword) {
  return find([&] { return hashUnits(keyword, 1); },
              [&](const Command& c) {
                if (const int n = tansy::compareNoCase(c.keyword, keyword)) return n < 0;
                return std::u16string_view(c.keyword) < keyword;
              },
              [&](const Command& c) { return c.keyword == keyword; });
}
