#include "keyword_manager/core/command_store.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "command_db/command_order.h"

bool CommandStore::storedLess(const Stored& a, const Stored& b) {
  if (const int c = compareCommands(a.fields, b.fields)) return c < 0;
  return a.serial < b.serial;
}

CommandStore CommandStore::fromList(FilterDatabase list) {
  for (const ListedUsage& usage : list.history) {
    if (usage.command >= list.commands.size())
      throw std::out_of_range("usage of a missing command");
  }
  CommandStore store;
  std::vector<Commands::iterator> byIndex;
  byIndex.reserve(list.commands.size());
  for (Command& command : list.commands) {
    store.commands_.push_back(Stored{std::move(command), store.nextSerial_++});
    byIndex.push_back(std::prev(store.commands_.end()));
  }

  // The rank of every command in history order, computed once, so that the
  // usages sort by a number instead of by four strings each time. Files the
  // system writes hold their commands in that order already: one pass finds
  // out, and the ranks are then the list indices.
  const auto less = [&](std::uint32_t a, std::uint32_t b) {
    return storedLess(*byIndex[a], *byIndex[b]);
  };
  std::vector<std::uint32_t> order(byIndex.size());
  std::iota(order.begin(), order.end(), 0u);
  if (!std::is_sorted(order.begin(), order.end(), less)) {
    std::sort(order.begin(), order.end(), less);
    std::vector<std::uint32_t> rank(order.size());
    for (std::uint32_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
    // Stable: a command's usages keep the order the reader gave them.
    std::stable_sort(list.history.begin(), list.history.end(),
                     [&](const ListedUsage& a, const ListedUsage& b) {
                       return rank[a.command] < rank[b.command];
                     });
  } else {
    const auto byCommand = [](const ListedUsage& a, const ListedUsage& b) {
      return a.command < b.command;
    };
    if (!std::is_sorted(list.history.begin(), list.history.end(), byCommand)) {
      std::stable_sort(list.history.begin(), list.history.end(), byCommand);
    }
  }
  store.history_.reserve(list.history.size());
  for (ListedUsage& usage : list.history) {
    store.history_.push_back(Usage{std::move(usage.text), Ref(byIndex[usage.command]), usage.time});
  }
  return store;
}

FilterDatabase CommandStore::toList() const {
  FilterDatabase list;
  list.commands.reserve(commands_.size());
  std::uint32_t index = 0;
  for (const Stored& stored : commands_) {
    stored.index = index++;
    list.commands.push_back(stored.fields);
  }
  list.history.reserve(history_.size());
  for (const Usage& usage : history_) {
    list.history.push_back(ListedUsage{usage.text, usage.command.it_->index, usage.time});
  }
  return list;
}

CommandStore& CommandStore::operator=(CommandStore&& other) noexcept {
  if (this == &other) return *this;
  // The list's nodes move over as they are, so the history's refs stay
  // valid. The serials are shifted past every one this store has given:
  // an id kept from the old content never finds a command of the new one.
  // The shift keeps their order, which is all the history order uses.
  const std::uint64_t base = nextSerial_;
  commands_ = std::move(other.commands_);
  history_ = std::move(other.history_);
  for (Stored& stored : commands_) stored.serial += base;
  nextSerial_ = base + other.nextSerial_;
  ++changes_;
  other.commands_.clear();
  other.history_.clear();
  return *this;
}

std::vector<CommandStore::Ref> CommandStore::find(const std::vector<Id>& ids) {
  std::vector<Id> wanted(ids);
  std::sort(wanted.begin(), wanted.end());
  std::vector<Ref> found;
  for (auto it = commands_.begin(); it != commands_.end(); ++it) {
    if (std::binary_search(wanted.begin(), wanted.end(), it->serial)) found.push_back(Ref(it));
  }
  return found;
}

CommandStore::Ref CommandStore::append(Command command) {
  commands_.push_back(Stored{std::move(command), nextSerial_++});
  ++changes_;
  return Ref(std::prev(commands_.end()));
}

std::pair<std::vector<CommandStore::Usage>::iterator, std::vector<CommandStore::Usage>::iterator>
CommandStore::blockOf(const Stored& command) {
  const auto first = std::lower_bound(
      history_.begin(), history_.end(), command,
      [](const Usage& u, const Stored& c) { return storedLess(*u.command.it_, c); });
  const auto last = std::upper_bound(
      first, history_.end(), command,
      [](const Stored& c, const Usage& u) { return storedLess(c, *u.command.it_); });
  return {first, last};
}

std::pair<std::size_t, std::size_t> CommandStore::historyOf(Ref command) const {
  const auto block = const_cast<CommandStore*>(this)->blockOf(*command.it_);
  return {static_cast<std::size_t>(block.first - history_.begin()),
          static_cast<std::size_t>(block.second - history_.begin())};
}

void CommandStore::replace(Ref command, std::u16string keyword, std::u16string path,
                           std::u16string args, std::u16string comment) {
  Stored& stored = *command.it_;
  const Command& old = stored.fields;
  if (old.keyword == keyword && old.path == path && old.args == args && old.comment == comment)
    return;
  ++changes_;
  // Found under the old fields, before they change.
  const auto block = blockOf(stored);
  stored.fields.keyword = std::move(keyword);
  stored.fields.path = std::move(path);
  stored.fields.args = std::move(args);
  stored.fields.comment = std::move(comment);
  if (block.first == block.second) return;

  // Without the block the history is still in order, so the block's new
  // place is found on one side of it; the block's own entries, which already
  // see the new fields, are never compared.
  const auto before = [](const Usage& u, const Stored& c) { return storedLess(*u.command.it_, c); };
  const auto left = std::lower_bound(history_.begin(), block.first, stored, before);
  if (left != block.first) {
    std::rotate(left, block.first, block.second);
    return;
  }
  const auto right = std::lower_bound(block.second, history_.end(), stored, before);
  std::rotate(block.first, block.second, right);
}

void CommandStore::remove(Ref command) {
  const auto block = blockOf(*command.it_);
  history_.erase(block.first, block.second);
  commands_.erase(command.it_);
  ++changes_;
}

void CommandStore::remove(const std::vector<Ref>& commands) {
  if (commands.empty()) return;
  ++changes_;
  // The serials to go, sorted for lookup; duplicates collapse.
  std::vector<std::uint64_t> gone;
  gone.reserve(commands.size());
  for (const Ref& ref : commands) gone.push_back(ref.it_->serial);
  std::sort(gone.begin(), gone.end());
  gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
  const auto isGone = [&gone](std::uint64_t serial) {
    return std::binary_search(gone.begin(), gone.end(), serial);
  };

  history_.erase(std::remove_if(history_.begin(), history_.end(),
                                [&](const Usage& u) { return isGone(u.command.it_->serial); }),
                 history_.end());
  commands_.remove_if([&](const Stored& s) { return isGone(s.serial); });
}

void CommandStore::clear() {
  if (commands_.empty() && history_.empty()) return;
  history_.clear();
  commands_.clear();
  ++changes_;
}

void CommandStore::clearHistory() {
  if (history_.empty()) return;
  history_.clear();
  ++changes_;
}

std::vector<CommandStore::Ref> CommandStore::commands() {
  std::vector<Ref> refs;
  refs.reserve(commands_.size());
  forEach([&refs](Ref ref) { refs.push_back(ref); });
  return refs;
}

bool CommandStore::historyInOrder() const {
  std::vector<const Stored*> present;
  present.reserve(commands_.size());
  for (const Stored& s : commands_) present.push_back(&s);
  std::sort(present.begin(), present.end());
  for (std::size_t i = 0; i < history_.size(); ++i) {
    const Stored* s = &*history_[i].command.it_;
    if (!std::binary_search(present.begin(), present.end(), s)) return false;
    if (i > 0 && storedLess(*s, *history_[i - 1].command.it_)) return false;
  }
  return true;
}
