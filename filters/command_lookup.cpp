#include "filters/command_lookup.h"

#include <cstring>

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

namespace {

CommandLookup::Description describe(const Command& c) {
  return CommandLookup::Description{c.keyword, c.path, c.args, c.comment};
}

}  // namespace

std::uint64_t CommandLookup::hashOf(const Description& d) const {
  std::uint64_t hash = hashUnits(d.keyword, 1);
  if (rule_ == MatchRule::AllFields) {
    hash = hashUnits(d.path, hash);
    hash = hashUnits(d.args, hash);
    hash = hashUnits(d.comment, hash);
  }
  return hash;
}

bool CommandLookup::matches(const Command& command, const Description& d) const {
  if (std::u16string_view(command.keyword) != d.keyword) return false;
  return rule_ == MatchRule::Keyword || (std::u16string_view(command.path) == d.path &&
                                         std::u16string_view(command.args) == d.args &&
                                         std::u16string_view(command.comment) == d.comment);
}

// The table is kept at most half full; each key holds its first command
// only, the list being filled in order.
void CommandLookup::prepareTable() {
  if (!slots_.empty()) return;
  std::size_t size = 16;
  while (size < 2 * commands_.size()) size *= 2;
  slots_.assign(size, Slot{0, kNone});
  mask_ = size - 1;
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const Description d = describe(commands_[i]);
    const std::uint64_t hash = hashOf(d);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = static_cast<std::size_t>(hash) & mask_;; at = (at + 1) & mask_) {
      Slot& slot = slots_[at];
      if (slot.command == kNone) {
        slot = Slot{tag, static_cast<std::uint32_t>(i)};
        break;
      }
      if (slot.hash == tag && matches(commands_[slot.command], d)) break;
    }
  }
}

CommandLookup::CommandLookup(const std::vector<Command>& commands, MatchRule rule)
    : commands_(commands), rule_(rule) {}

// Usages as the filters write them follow their commands: most name the
// command found last or the one after it, which is known at once (matching
// commands stand together in the sorted list, so when the last one found
// does not match and the next one does, the next one is the first). Any
// other usage goes to the table: one hash of the description and a probe or
// two, however far away its command lies. A search through the sorted list
// instead (galloping from the last one found) costs some forty comparisons
// of four strings each, read from all over a list of hundreds of megabytes,
// for every usage of a list whose usages come in no order, as most do once a
// user has run commands for a while. The hash is only worked out for the
// table, and the table only built once a usage needs it.
std::uint32_t CommandLookup::findNearLast(const Description& d) {
  const auto count = static_cast<std::uint32_t>(commands_.size());
  if (last_ < count && matches(commands_[last_], d)) return last_;
  if (last_ + 1 < count && matches(commands_[last_ + 1], d)) return ++last_;
  return kNone;
}

std::uint32_t CommandLookup::findInTable(const Description& d) const {
  const std::uint64_t hash = hashOf(d);
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t at = static_cast<std::size_t>(hash) & mask_;; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.command == kNone) return kNone;
    if (slot.hash == tag && matches(commands_[slot.command], d)) return slot.command;
  }
}

std::uint32_t CommandLookup::find(const Description& d) {
  const std::uint32_t near = findNearLast(d);
  if (near != kNone) return near;
  prepareTable();
  const std::uint32_t found = findInTable(d);
  if (found != kNone) last_ = found;
  return found;
}

std::uint32_t CommandLookup::find(const Command& description) {
  if (rule_ == MatchRule::Keyword) return findKeyword(description.keyword);
  return find(describe(description));
}

std::uint32_t CommandLookup::findKeyword(std::u16string_view keyword) {
  return find(Description{keyword, {}, {}, {}});
}
