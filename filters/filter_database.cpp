#include "filters/filter_database.h"

#include <algorithm>
#include <cstdint>

#include "utility/text/char_class.h"

int compareCommands(const Command& a, const Command& b) {
  if (const int c = tansy::compareNoCase(a.keyword, b.keyword)) return c;
  if (const int c = a.keyword.compare(b.keyword)) return c;
  if (const int c = a.path.compare(b.path)) return c;
  if (const int c = a.args.compare(b.args)) return c;
  return a.comment.compare(b.comment);
}

namespace {

// The list is in command order, and so are the descriptions, so the first
// command that matches a description is found by binary search: for the
// keyword rule, the first command with that keyword (commands with one
// keyword are neighbours in command order); for all fields, the first command
// not less than the description, if it equals it.
const Command* findFirstMatch(const std::vector<Command>& commands, const Command& wanted, MatchRule rule) {
  if (rule == MatchRule::Keyword) {
    const auto it = std::lower_bound(commands.begin(), commands.end(), wanted, [](const Command& c, const Command& w) {
      if (const int n = tansy::compareNoCase(c.keyword, w.keyword)) return n < 0;
      return c.keyword < w.keyword;
    });
    return it != commands.end() && it->keyword == wanted.keyword ? &*it : nullptr;
  }
  const auto it = std::lower_bound(commands.begin(), commands.end(), wanted, commandLess);
  return it != commands.end() && *it == wanted ? &*it : nullptr;
}

}  // namespace

void buildDatabase(FilterDatabase& database, std::vector<Command> commands,
                   std::vector<PendingHistoryEntry> pendingHistory, MatchRule rule) {
  database.commands.clear();
  database.history.clear();
  std::stable_sort(commands.begin(), commands.end(), commandLess);
  std::stable_sort(pendingHistory.begin(), pendingHistory.end(),
                   [](const PendingHistoryEntry& a, const PendingHistoryEntry& b) {
                     return commandLess(a.command, b.command);
                   });
  database.commands = std::move(commands);
  const Command* const first = database.commands.data();
  for (auto& entry : pendingHistory) {
    const Command* match = findFirstMatch(database.commands, entry.command, rule);
    if (!match) continue;
    database.history.push_back(
        FilterHistoryEntry{std::move(entry.text), static_cast<std::uint32_t>(match - first), entry.time});
  }
}
