// Recording usages and merging them into the saved history.
#include <algorithm>
#include <stdexcept>

#include "command_db/command_database.h"

void CommandDatabase::recordUsage(std::u16string_view text, std::uint32_t command) {
  // A usage naming no command would make the saved file unreadable.
  if (command >= commandCount()) throw std::out_of_range("CommandDatabase::recordUsage");
  auto it = pending_.find(text);
  if (it == pending_.end())
    it = pending_.emplace(std::u16string(text), std::vector<PendingUsage>()).first;
  auto& usages = it->second;
  usages.erase(std::remove_if(usages.begin(), usages.end(),
                              [&](const PendingUsage& u) { return u.command == command; }),
               usages.end());

  // Stamps strictly increase even when the clock stands still or goes back.
  const tansy::TimeStamp now = clock_();
  lastTime_ = now > lastTime_ ? now : lastTime_ + 1;
  usages.insert(usages.begin(), PendingUsage{lastTime_, command});
}

namespace {

struct MergedUsage {
  std::u16string_view text;
  std::uint32_t command;
  tansy::TimeStamp time;
};

}  // namespace

// Walks the saved table (group by group of equal texts) and the pending
// history together in ascending text order. For a text both hold, the
// pending usages come first and shadow the saved records of the same
// command. The texts are then pooled afresh.
void CommandDatabase::mergePendingHistory() {
  if (pending_.empty()) return;
  const auto& saved = tables_.history;
  const auto& oldPool = tables_.historyPool;
  std::vector<MergedUsage> merged;
  merged.reserve(saved.size() + pending_.size());

  auto emitPending = [&](const PendingHistory::value_type& group) {
    for (const auto& u : group.second) merged.push_back({group.first, u.command, u.time});
  };
  std::size_t s = 0;
  auto p = pending_.begin();
  while (s < saved.size() || p != pending_.end()) {
    if (s == saved.size()) {
      emitPending(*p++);
      continue;
    }
    const std::u16string_view text = oldPool.at(saved[s].text);
    if (p != pending_.end() && std::u16string_view(p->first) < text) {
      emitPending(*p++);
      continue;
    }
    std::size_t end = s + 1;
    while (end < saved.size() && oldPool.at(saved[end].text) == text) ++end;
    const bool both = p != pending_.end() && std::u16string_view(p->first) == text;
    if (both) emitPending(*p);
    for (; s < end; ++s) {
      const bool shadowed =
          both && std::any_of(p->second.begin(), p->second.end(),
                              [&](const PendingUsage& u) { return u.command == saved[s].command; });
      if (!shadowed) merged.push_back({text, saved[s].command, saved[s].time});
    }
    if (both) ++p;
  }

  std::vector<std::u16string_view> texts;
  texts.reserve(merged.size());
  for (const auto& m : merged) texts.push_back(m.text);
  std::vector<std::uint32_t> offsets;
  StringPool pool = StringPool::build(texts, offsets);
  std::vector<HistoryRecord> table(merged.size());
  for (std::size_t i = 0; i < merged.size(); ++i)
    table[i] = {offsets[i], merged[i].command, merged[i].time};

  // The views above point into the old pool and the pending keys: replace
  // them only now.
  tables_.history = std::move(table);
  tables_.historyPool = std::move(pool);
  pending_.clear();
}

bool CommandDatabase::forgetUsages(std::u16string_view text, std::uint32_t command) {
  bool forgot = false;
  const auto pending = pending_.find(text);
  if (pending != pending_.end()) {
    auto& usages = pending->second;
    const auto kept = std::remove_if(usages.begin(), usages.end(),
                                     [&](const PendingUsage& u) { return u.command == command; });
    forgot = kept != usages.end();
    usages.erase(kept, usages.end());
    if (usages.empty()) pending_.erase(pending);
  }

  const auto range = savedHistoryRange(text);
  auto& saved = tables_.history;
  const auto first = saved.begin() + range.first;
  const auto last = saved.begin() + range.second;
  const auto kept =
      std::remove_if(first, last, [&](const HistoryRecord& r) { return r.command == command; });
  if (kept == last) return forgot;
  const bool textStillUsed = kept != first;
  saved.erase(kept, last);
  if (!textStillUsed) {
    // The text's string goes from the pool too, and the offsets of the texts
    // behind it move up: the table stays in the file's shape.
    std::vector<std::u16string_view> texts;
    texts.reserve(saved.size());
    for (const HistoryRecord& r : saved) texts.push_back(tables_.historyPool.at(r.text));
    std::vector<std::uint32_t> offsets;
    StringPool pool = StringPool::build(texts, offsets);
    for (std::size_t i = 0; i < saved.size(); ++i) saved[i].text = offsets[i];
    tables_.historyPool = std::move(pool);
  }
  return true;
}
