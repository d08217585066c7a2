#include "command_db/keyword_search.h"

#include <algorithm>
#include <iterator>

#include "command_db/bit_count.h"
#include "command_db/kana_fold.h"
#include "command_db/keyword_signature.h"
#include "command_db/word_starts.h"
#include "utility/text/char_class.h"

KeywordSearch::KeywordSearch() : KeywordSearch(ThreadUse::machineKept()) {}

KeywordSearch::KeywordSearch(ThreadUse threads) : threads_(threads) {}

void KeywordSearch::prepare(const CommandDatabase& db) {
  if (partCount(db.commandCount(), signatureThreadUse(threads_.use())) > 1) threads_.start();
  db.buildSearchIndex(threads_);
}

const SearchIndex& KeywordSearch::indexFor(const CommandDatabase& db) {
  const SearchIndex& index = db.searchIndex();
  if (!index.started()) db.keywordSignatures(threads_);
  return index;
}

const std::vector<std::uint32_t>& KeywordSearch::search(const CommandDatabase& db,
                                                        std::u16string_view text,
                                                        std::uint32_t limit) {
  result_.clear();
  included_.clear();
  rankedByHistory_ = 0;
  if (text.empty()) return result_;
  // A keystroke goes before the index's background build.
  const PartThreads::Hold hold(threads_);
  db.tidySearchIndex();
  readUnbuilt_ = false;
  // After each stage included_ holds the entries of result_, sorted.
  using Stage = void (KeywordSearch::*)(const CommandDatabase&, std::u16string_view, std::uint32_t);
  for (const Stage stage : {&KeywordSearch::addUnsavedUsages, &KeywordSearch::addSavedUsages,
                            &KeywordSearch::addKeywordPrefixes, &KeywordSearch::addFuzzyMatches,
                            &KeywordSearch::addFoldedMatches}) {
    if (result_.size() >= limit) break;
    (this->*stage)(db, text, limit);
    included_ = result_;
    std::sort(included_.begin(), included_.end());
    if (stage == &KeywordSearch::addUnsavedUsages || stage == &KeywordSearch::addSavedUsages) {
      rankedByHistory_ = result_.size();
    }
  }
  return result_;
}

bool KeywordSearch::included(std::uint32_t command) const {
  return std::binary_search(included_.begin(), included_.end(), command);
}

// One pending usage per command and text, so nothing repeats here.
void KeywordSearch::addUnsavedUsages(const CommandDatabase& db, std::u16string_view text,
                                     std::uint32_t limit) {
  for (const PendingUsage& usage : db.pendingUsages(text)) {
    if (result_.size() >= limit) return;
    result_.push_back(usage.command);
  }
}

// The newest usage of each command not listed yet, at most the room left,
// newest first. A damaged file may hold one text and command in several
// records; only the newest of them counts, so the command appears once.
void KeywordSearch::addSavedUsages(const CommandDatabase& db, std::u16string_view text,
                                   std::uint32_t limit) {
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
                            [](const HistoryRecord& a, const HistoryRecord& b) {
                              return a.command == b.command;
                            }),
                usages_.end());
  std::stable_sort(usages_.begin(), usages_.end(),
                   [](const HistoryRecord& a, const HistoryRecord& b) { return a.time > b.time; });
  const std::size_t room = limit - result_.size();
  if (usages_.size() > room) usages_.resize(room);
  for (const HistoryRecord& record : usages_) result_.push_back(record.command);
}

// The text as typed: one with a capital letter finds nothing here.
void KeywordSearch::addKeywordPrefixes(const CommandDatabase& db, std::u16string_view text,
                                       std::uint32_t limit) {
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

namespace {

// Keys first; of equal keys the earlier command.
bool ranksBefore(const FuzzyKeys& a, std::uint32_t commandA, const FuzzyKeys& b,
                 std::uint32_t commandB) {
  if (betterKeys(a, b)) return true;
  if (betterKeys(b, a)) return false;
  return commandA < commandB;
}

// How many commands of the prefix range are evaluated on the calling thread
// before the scan is split: enough to fill the list with the best keys when
// they are there, few enough to cost nothing next to the scan.
constexpr std::uint32_t kPrefixSeedLimit = 4096;

}  // namespace

// One evaluation of the fuzzy stage, shared read-only by the threads of its
// scan.
struct KeywordSearch::FuzzyScan {
  const CommandDatabase& db;
  const SignatureTable& signatures;
  const std::vector<std::uint32_t>& included;  // sorted
  std::u16string_view lowered;                 // of a string, so that a NUL follows it
  KeywordSignature wanted;
  std::size_t room;
  // Not complete when the stage began: which pieces are ready is asked for
  // each (ready once, ready for good).
  const SearchIndex* partial;
  // The fourth stage: the folded text when it differs (of a string too),
  // whose hits in those pieces it records for the fifth.
  std::u16string_view alsoFolded;
  // The fifth stage: the keywords of those pieces that hold the text.
  const std::vector<std::uint32_t>* hits;

  static bool before(const Candidate& a, const Candidate& b) {
    return ranksBefore(a.keys, a.command, b.keys, b.command);
  }

  // Keeps the candidate among the best `room` of the part.
  void offer(ScanPart& part, const Candidate& candidate) const {
    std::vector<Candidate>& best = part.best;
    if (best.size() < room) {
      best.push_back(candidate);
      std::push_heap(best.begin(), best.end(), before);
    } else if (before(candidate, best.front())) {
      std::pop_heap(best.begin(), best.end(), before);
      best.back() = candidate;
      std::push_heap(best.begin(), best.end(), before);
    }
  }

  // Whether the part is full of candidates with the best keys there are: the
  // text at the very start of the keyword in one run, no word start missed.
  // Only commands of the prefix range have them, and the part has seen the
  // earliest of those.
  bool settled(const ScanPart& part) const {
    const FuzzyKeys top{0, static_cast<std::uint32_t>(lowered.size()), 0};
    return part.best.size() == room && part.best.front().keys == top;
  }

  // Evaluates commands [begin, end) that are not listed yet and that could
  // still rank among the best of the part: once it is full, a command whose
  // word starts outnumber the text's characters misses at least the
  // difference (every run begins at one character of the text), and is
  // passed over when even that, with the largest run value and the first
  // position 0, would not rank before the worst kept. With untilSettled the
  // scan ends once the part is settled. The pieces of the index that are
  // ready rule out most keywords by their signatures; those of the others
  // are read as they are.
  void scan(ScanPart& part, std::uint32_t begin, std::uint32_t end,
            bool untilSettled = false) const {
    if (begin >= end) return;
    if (partial == nullptr) {
      scanSigned(part, begin, end, untilSettled);
      return;
    }
    for (std::uint32_t from = begin; from < end;) {
      const std::uint32_t piece = from / SearchIndex::kPieceCommands;
      const std::uint32_t to = std::min(end, (piece + 1) * SearchIndex::kPieceCommands);
      const bool stop = partial->pieceReady(piece) ? scanSigned(part, from, to, untilSettled)
                        : hits != nullptr          ? scanHits(part, from, to, untilSettled)
                                                   : scanUnsigned(part, from, to, untilSettled);
      if (stop) return;
      from = to;
    }
  }

  // Whether the bound rules the command out, for a part that is full.
  bool outranked(const ScanPart& part, std::uint32_t command, std::uint64_t wordStarts) const {
    const auto n = static_cast<std::uint32_t>(lowered.size());
    const std::uint32_t starts = bitCount(wordStarts);
    const FuzzyKeys bound{starts > n ? starts - n : 0, n, 0};
    return !ranksBefore(bound, command, part.best.front().keys, part.best.front().command);
  }

  // Those that the signature does not rule out. True when the part is
  // settled and untilSettled asks for no more.
  bool scanSigned(ScanPart& part, std::uint32_t begin, std::uint32_t end, bool untilSettled) const {
    const StringPool& pool = db.tables().commandPool;
    const std::vector<CommandRecord>& records = db.tables().commands;
    auto skip = std::lower_bound(included.begin(), included.end(), begin);
    const std::uint64_t* const groups = signatures.groups();
    for (std::uint32_t i = begin; i < end; ++i) {
      if (!groupsMayMatch(groups[i], wanted.groups)) continue;
      if ((wanted.repeats & ~signatures.repeats(i)) != 0) continue;
      std::uint64_t wordStarts = signatures.knownWordStarts(i);
      if (wordStarts == SignatureTable::kWordStartsUnknown)
        wordStarts = signatures.workOutWordStarts(i, pool.pointer(records[i].lowerKeyword));
      if (part.best.size() == room && outranked(part, i, wordStarts)) continue;
      while (skip != included.end() && *skip < i) ++skip;
      if (skip != included.end() && *skip == i) continue;

      const auto length = static_cast<std::uint32_t>(groups[i] >> 56);
      const char16_t* const units = pool.pointer(records[i].lowerKeyword);
      Candidate candidate{FuzzyKeys(), i};
      if (length <= kWordStartMaskLength) {
        if (!part.matcher.evaluate(std::u16string_view(units, length), lowered, wordStarts,
                                   candidate.keys)) {
          continue;
        }
      } else {
        const std::u16string_view keyword = length < KeywordSignature::kLongLength
                                                ? std::u16string_view(units, length)
                                                : std::u16string_view(units);
        if (!part.matcher.evaluate(keyword, lowered, candidate.keys)) continue;
      }
      offer(part, candidate);
      if (untilSettled && settled(part)) return true;
    }
    return false;
  }

  // The same without signatures: a test whether the text is a subsequence
  // of the pooled keyword, reading it once as a plain scan does, rules out
  // most; only the others are measured and their word starts found. The
  // same reading tells the fifth stage which keywords may fold differently
  // (only units from U+3000 on fold) and which hold the folded text.
  bool scanUnsigned(ScanPart& part, std::uint32_t begin, std::uint32_t end,
                    bool untilSettled) const {
    const StringPool& pool = db.tables().commandPool;
    const std::vector<CommandRecord>& records = db.tables().commands;
    const std::size_t n = lowered.size();
    const std::size_t foldedLength = alsoFolded.size();
    // A text's NUL matches no unit of a keyword, so its count stops there.
    const char16_t* const text = lowered.data();
    const char16_t* const foldedText = foldedLength > 0 ? alsoFolded.data() : u"";
    auto skip = std::lower_bound(included.begin(), included.end(), begin);
    for (std::uint32_t i = begin; i < end; ++i) {
      const char16_t* const units = pool.pointer(records[i].lowerKeyword);
      // The unit awaited next is kept at hand, so that a unit that is not
      // it (most are) costs no load that waits for the previous one.
      std::size_t j = 0;
      std::size_t foldedJ = 0;
      char16_t awaited = text[0];
      char16_t foldedAwaited = foldedText[0];
      unsigned high = 0;
      const char16_t* p = units;
      for (char16_t c; (c = *p) != u'\0'; ++p) {
        high |= c;
        if (c == awaited) awaited = text[++j];
        if (c == foldedAwaited) foldedAwaited = foldedText[++foldedJ];
      }
      if (high >= 0x3000) part.mayFold.push_back(i);
      if (foldedLength > 0 && foldedJ == foldedLength) part.foldedHits.push_back(i);
      if (j < n) continue;
      if (evaluateRead(part, i, std::u16string_view(units, static_cast<std::size_t>(p - units)),
                       skip) &&
          untilSettled && settled(part)) {
        return true;
      }
    }
    return false;
  }

  // The fifth stage in those pieces: only the keywords that hold the text.
  bool scanHits(ScanPart& part, std::uint32_t begin, std::uint32_t end, bool untilSettled) const {
    auto skip = std::lower_bound(included.begin(), included.end(), begin);
    for (auto hit = std::lower_bound(hits->begin(), hits->end(), begin);
         hit != hits->end() && *hit < end; ++hit) {
      if (evaluateRead(part, *hit, db.lowerKeyword(*hit), skip) && untilSettled && settled(part)) {
        return true;
      }
    }
    return false;
  }

  // Offers command i, whose keyword holds the text, unless it is listed or
  // the bound rules it out; skip walks included along. Whether it offered.
  bool evaluateRead(ScanPart& part, std::uint32_t i, std::u16string_view keyword,
                    std::vector<std::uint32_t>::const_iterator& skip) const {
    while (skip != included.end() && *skip < i) ++skip;
    if (skip != included.end() && *skip == i) return false;
    // When the worst kept misses no word start, neither may this one; but
    // only the text's first unit can begin a run at position 0, which is a
    // word start unless its unit is of the other class. This spares most
    // keywords the classing of their units.
    if (part.best.size() == room && part.best.front().keys.missedWordStarts == 0 &&
        keyword[0] != lowered[0] && word_starts::classOf(keyword[0]) != word_starts::Other) {
      return false;
    }
    const std::uint64_t wordStarts =
        wordStartMask(keyword.substr(0, std::min(keyword.size(), kWordStartMaskLength)));
    if (part.best.size() == room && outranked(part, i, wordStarts)) return false;
    Candidate candidate{FuzzyKeys(), i};
    const bool matched = keyword.size() <= kWordStartMaskLength
                             ? part.matcher.evaluate(keyword, lowered, wordStarts, candidate.keys)
                             : part.matcher.evaluate(keyword, lowered, candidate.keys);
    if (!matched) return false;
    offer(part, candidate);
    return true;
  }

  // The same over [begin, end) without the range [gapBegin, gapEnd).
  void scanAround(ScanPart& part, std::uint32_t begin, std::uint32_t end, std::uint32_t gapBegin,
                  std::uint32_t gapEnd) const {
    scan(part, begin, std::min(end, gapBegin));
    scan(part, std::max(begin, gapEnd), end);
  }
};

// Scans every command not listed yet and keeps the best `room` candidates.
// The commands whose keyword begins with the lowered text go first, as they
// hold the best keys when any command does: often they fill the list with
// keys that nothing else can beat (a capital letter typed, which the prefix
// stage cannot find), and otherwise they make the bound of the scan tight
// from its start. A large scan is then split over threads, each part keeping
// its own best; as candidates are ordered by their keys and then by their
// command index, the best of all parts together are the same as one thread
// would keep.
void KeywordSearch::addFuzzyMatches(const CommandDatabase& db, std::u16string_view text,
                                    std::uint32_t limit) {
  const std::u16string lowered = tansy::toLowerCopy(text);
  const std::u16string folded = foldKana(lowered);
  const SearchIndex& index = indexFor(db);
  readUnbuilt_ = !index.complete();
  const FuzzyScan scan{db,
                       index.signatures(),
                       included_,
                       lowered,
                       keywordSignature(lowered),
                       limit - result_.size(),
                       readUnbuilt_ ? &index : nullptr,
                       folded != lowered ? std::u16string_view(folded) : std::u16string_view(),
                       nullptr};
  const std::uint32_t count = db.commandCount();
  if (parts_.empty()) parts_.resize(1);
  ScanPart& first = parts_[0];
  first.best.clear();
  first.mayFold.clear();
  first.foldedHits.clear();

  const StringPool& pool = db.tables().commandPool;
  const std::uint32_t seedBegin = db.lowerBoundKeyword(lowered);
  std::uint32_t seedEnd = seedBegin;
  while (seedEnd < count && seedEnd - seedBegin < kPrefixSeedLimit &&
         pooledStartsWith(pool.pointer(db.record(seedEnd).lowerKeyword), lowered)) {
    ++seedEnd;
  }
  scan.scan(first, seedBegin, seedEnd, true);
  if (scan.settled(first)) {
    std::sort_heap(first.best.begin(), first.best.end(), FuzzyScan::before);
    for (const Candidate& c : first.best) result_.push_back(c.command);
    return;
  }
  seedMayFold_.swap(first.mayFold);
  seedFoldedHits_.swap(first.foldedHits);
  const std::size_t parts = finishScan(scan, seedBegin, seedEnd);
  if (readUnbuilt_) gatherUnbuilt(parts);
  for (const Candidate& c : merged_) result_.push_back(c.command);
}

// The parts cover consecutive ranges in order, around the seed's.
void KeywordSearch::gatherUnbuilt(std::size_t parts) {
  const auto gather = [&](std::vector<std::uint32_t>& into,
                          std::vector<std::uint32_t> ScanPart::*list,
                          const std::vector<std::uint32_t>& seed) {
    into.clear();
    for (std::size_t p = 0; p < parts; ++p) {
      const std::vector<std::uint32_t>& part = parts_[p].*list;
      into.insert(into.end(), part.begin(), part.end());
    }
    const auto middle = static_cast<std::ptrdiff_t>(into.size());
    into.insert(into.end(), seed.begin(), seed.end());
    std::inplace_merge(into.begin(), into.begin() + middle, into.end());
  };
  gather(mayFold_, &ScanPart::mayFold, seedMayFold_);
  gather(foldedHits_, &ScanPart::foldedHits, seedFoldedHits_);
}

std::size_t KeywordSearch::finishScan(const FuzzyScan& scan, std::uint32_t seedBegin,
                                      std::uint32_t seedEnd) {
  const std::uint32_t count = scan.db.commandCount();
  ScanPart& first = parts_[0];
  const std::size_t parts = threads_.partsFor(count - (seedEnd - seedBegin));
  merged_.clear();
  first.mayFold.clear();
  first.foldedHits.clear();
  if (parts == 1) {
    scan.scanAround(first, 0, count, seedBegin, seedEnd);
    merged_ = first.best;
  } else {
    // This may move the parts: the seed is parts_[0] from here on.
    parts_.resize(std::max(parts_.size(), parts));
    for (std::size_t p = 1; p < parts; ++p) {
      parts_[p].best = parts_[0].best;
      parts_[p].mayFold.clear();
      parts_[p].foldedHits.clear();
    }
    threads_.run(count, parts, [&](std::size_t part, std::uint32_t begin, std::uint32_t end) {
      scan.scanAround(parts_[part], begin, end, seedBegin, seedEnd);
    });
    for (std::size_t p = 0; p < parts; ++p)
      merged_.insert(merged_.end(), parts_[p].best.begin(), parts_[p].best.end());
  }
  std::sort(merged_.begin(), merged_.end(), FuzzyScan::before);
  // What was in part 0 before the split is in every part: the same command
  // comes several times.
  merged_.erase(
      std::unique(merged_.begin(), merged_.end(),
                  [](const Candidate& a, const Candidate& b) { return a.command == b.command; }),
      merged_.end());
  if (merged_.size() > scan.room) merged_.resize(scan.room);
  return parts;
}

// The fifth stage. A keyword that folding leaves as it is, against a text
// that folding leaves as it is, was judged by the fourth stage already; so
// the keywords that fold differently are compared in their folded form, and
// only a text that folds differently is compared with all the others too
// (whose folded form is the lower-cased keyword itself: the fourth stage's
// scan with its pre-filter does that).
void KeywordSearch::addFoldedMatches(const CommandDatabase& db, std::u16string_view text,
                                     std::uint32_t limit) {
  const std::u16string lowered = tansy::toLowerCopy(text);
  const std::u16string folded = foldKana(lowered);
  const bool textFolds = folded != lowered;
  const SearchIndex& index = indexFor(db);
  // The fourth stage scanned every command (it did not fill the list): a
  // piece that is not ready now was not ready then either, so it read all
  // of it without the index.
  const bool complete = index.complete();
  // skip_ is filled below, before the scan reads it.
  const FuzzyScan scan{db,
                       index.signatures(),
                       skip_,
                       folded,
                       keywordSignature(folded),
                       limit - result_.size(),
                       complete ? nullptr : &index,
                       std::u16string_view(),
                       &foldedHits_};
  if (parts_.empty()) parts_.resize(1);
  ScanPart& first = parts_[0];
  first.best.clear();
  const auto consider = [&](std::uint32_t command, std::u16string_view keyword) {
    if (included(command)) return;
    Candidate candidate{FuzzyKeys(), command};
    if (first.matcher.evaluate(keyword, folded, candidate.keys)) scan.offer(first, candidate);
  };
  // The keywords that fold differently, from the index, or for the pieces
  // not built, from what the fourth stage found.
  const std::vector<std::uint32_t>* foldedCommands = &foldedCommands_;
  if (complete) {
    const FoldedKeywords& changed = index.folded();
    if (!textFolds && changed.empty()) return;
    foldedCommands = &changed.commands();
    for (std::size_t k = 0; k < changed.size(); ++k)
      consider(changed.commands()[k], changed.keyword(k));
  } else {
    // The pieces stay until the next search.
    foldedCommands_.clear();
    auto mayFold = mayFold_.cbegin();
    for (std::uint32_t piece = 0; piece < index.pieceCount(); ++piece) {
      if (index.pieceReady(piece)) {
        const FoldedKeywords& changed = index.pieceFolded(piece);
        foldedCommands_.insert(foldedCommands_.end(), changed.commands().begin(),
                               changed.commands().end());
        for (std::size_t k = 0; k < changed.size(); ++k)
          consider(changed.commands()[k], changed.keyword(k));
        continue;
      }
      const std::uint32_t begin = piece * SearchIndex::kPieceCommands;
      const std::uint32_t end = begin + SearchIndex::kPieceCommands;
      mayFold = std::lower_bound(mayFold, mayFold_.cend(), begin);
      for (; mayFold != mayFold_.cend() && *mayFold < end; ++mayFold) {
        const std::u16string_view keyword = db.lowerKeyword(*mayFold);
        if (!foldChanges(keyword)) continue;
        foldedCommands_.push_back(*mayFold);
        foldKanaInto(keyword, foldedKeyword_);
        consider(*mayFold, foldedKeyword_);
      }
    }
    if (!textFolds && foldedCommands_.empty()) return;
  }
  skip_.clear();
  std::merge(included_.begin(), included_.end(), foldedCommands->begin(), foldedCommands->end(),
             std::back_inserter(skip_));
  if (textFolds) {
    // As in the fourth stage: the keywords that begin with the folded text
    // first, which often settle the list at once.
    const StringPool& pool = db.tables().commandPool;
    const std::uint32_t count = db.commandCount();
    const std::uint32_t seedBegin = db.lowerBoundKeyword(folded);
    std::uint32_t seedEnd = seedBegin;
    while (seedEnd < count && seedEnd - seedBegin < kPrefixSeedLimit &&
           pooledStartsWith(pool.pointer(db.record(seedEnd).lowerKeyword), folded)) {
      ++seedEnd;
    }
    scan.scan(first, seedBegin, seedEnd, true);
    if (!scan.settled(first)) {
      finishScan(scan, seedBegin, seedEnd);
      for (const Candidate& c : merged_) result_.push_back(c.command);
      return;
    }
  }
  merged_ = first.best;
  std::sort(merged_.begin(), merged_.end(), FuzzyScan::before);
  for (const Candidate& c : merged_) result_.push_back(c.command);
}

std::vector<std::uint32_t> searchCommands(const CommandDatabase& db, std::u16string_view text,
                                          std::uint32_t limit) {
  KeywordSearch search;
  return search.search(db, text, limit);
}
