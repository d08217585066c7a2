#include "command_db/keyword_search.h"

#include <algorithm>

#include "utility/text/char_class.h"

const std::vector<std::uint32_t>& KeywordSearch::search(const CommandDatabase& db, std::u16string_view text,
                                                        std::uint32_t limit) {
  result_.clear();
  included_.clear();
  if (text.empty()) return result_;
  // After each stage included_ holds the entries of result_, sorted.
  using Stage = void (KeywordSearch::*)(const CommandDatabase&, std::u16string_view, std::uint32_t);
  for (const Stage stage : {&KeywordSearch::addUnsavedUsages, &KeywordSearch::addSavedUsages,
                            &KeywordSearch::addKeywordPrefixes, &KeywordSearch::addFuzzyMatches}) {
    if (result_.size() >= limit) break;
    (this->*stage)(db, text, limit);
    included_ = result_;
    std::sort(included_.begin(), included_.end());
  }
  return result_;
}

bool KeywordSearch::included(std::uint32_t command) const {
  return std::binary_search(included_.begin(), included_.end(), command);
}

// One pending usage per command and text, so nothing repeats here.
void KeywordSearch::addUnsavedUsages(const CommandDatabase& db, std::u16string_view text, std::uint32_t limit) {
  for (const PendingUsage& usage : db.pendingUsages(text)) {
    if (result_.size() >= limit) return;
    result_.push_back(usage.command);
  }
}

// The newest usage of each command not listed yet, at most the room left,
// newest first. A damaged file may hold one text and command in several
// records; only the newest of them counts, so the command appears once.
void KeywordSearch::addSavedUsages(const CommandDatabase& db, std::u16string_view text, std::uint32_t limit) {
  const auto range = db.savedHistoryRange(text);
  usages_.clear();
  for (std::uint32_t i = range.first; i < range.second; ++i) {
    const HistoryRecord& record = db.historyRecord(i);
    if (!included(record.command)) usages_.push_back(record);
  }
  std::sort(usages_.begin(), usages_.end(), [](const HistoryRecord& a, const HistoryRecord& b) {
    return a.command != b.command ? a.command < b.command : a.time > b.time;
  });
  usages_.erase(std::unique(usages_.begin(), usages_.end(),
                            [](const HistoryRecord& a, const HistoryRecord& b) { return a.command == b.command; }),
                usages_.end());
  std::stable_sort(usages_.begin(), usages_.end(),
                   [](const HistoryRecord& a, const HistoryRecord& b) { return a.time > b.time; });
  const std::size_t room = limit - result_.size();
  if (usages_.size() > room) usages_.resize(room);
  for (const HistoryRecord& record : usages_) result_.push_back(record.command);
}

// The text as typed: one with a capital letter finds nothing here.
void KeywordSearch::addKeywordPrefixes(const CommandDatabase& db, std::u16string_view text, std::uint32_t limit) {
  const std::uint32_t count = db.commandCount();
  const std::uint32_t first = db.lowerBoundKeyword(text);
  std::uint32_t end = first;
  while (end < count && end - first < limit &&
         pooledStartsWith(db.lowerKeyword(end).data(), text)) {
    ++end;
  }
  std::size_t room = limit - result_.size();
  for (std::uint32_t i = first; i < end && room > 0; ++i) {
    if (!included(i)) {
      result_.push_back(i);
      --room;
    }
  }
}

// Scans every command not listed yet. The signature rejects most keywords
// without reading them, and only the best `room` candidates are kept, in a
// heap whose top is the worst of them (ties go to the earlier command).
void KeywordSearch::addFuzzyMatches(const CommandDatabase& db, std::u16string_view text, std::uint32_t limit) {
  const std::u16string lowered = tansy::toLowerCopy(text);
  const KeywordSignature wanted = keywordSignature(lowered);
  const std::vector<KeywordSignature>& signatures = db.keywordSignatures();
  const std::size_t room = limit - result_.size();
  auto ranksBefore = [](const Candidate& a, const Candidate& b) {
    if (betterKeys(a.keys, b.keys)) return true;
    if (betterKeys(b.keys, a.keys)) return false;
    return a.command < b.command;
  };

  best_.clear();
  std::size_t skip = 0;  // next entry of included_ not yet passed
  const std::uint32_t count = db.commandCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!signatureMayMatch(signatures[i], wanted)) continue;
    while (skip < included_.size() && included_[skip] < i) ++skip;
    if (skip < included_.size() && included_[skip] == i) continue;
    Candidate candidate{FuzzyKeys(), i};
    if (!matcher_.evaluate(db.lowerKeyword(i), lowered, candidate.keys)) continue;
    if (best_.size() < room) {
      best_.push_back(candidate);
      std::push_heap(best_.begin(), best_.end(), ranksBefore);
    } else if (ranksBefore(candidate, best_.front())) {
      std::pop_heap(best_.begin(), best_.end(), ranksBefore);
      best_.back() = candidate;
      std::push_heap(best_.begin(), best_.end(), ranksBefore);
    }
  }
  std::sort_heap(best_.begin(), best_.end(), ranksBefore);
  for (const Candidate& c : best_) result_.push_back(c.command);
}

std::vector<std::uint32_t> searchCommands(const CommandDatabase& db, std::u16string_view text, std::uint32_t limit) {
  KeywordSearch search;
  return search.search(db, text, limit);
}
