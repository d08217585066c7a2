// The launcher's search: the commands for the typed text, best first, from
// four sources in turn, each filling only the room the earlier ones left:
//   1. usages not yet saved of exactly this text, newest first;
//   2. saved usages of exactly this text, newest first;
//   3. commands whose lower-cased keyword begins with the text as typed;
//   4. commands whose lower-cased keyword holds the lower-cased text as a
//      subsequence, ranked by FuzzyKeys;
//   5. the same after folding both (command_db/kana_fold.h: hiragana as
//      katakana, half-width katakana as full-width, full-width ASCII as
//      ASCII), for the keywords or the text that folding changes, so that
//      "めも" finds "メモ帳" and "note" finds "ｎｏｔｅ". It only appends.
// No command is listed twice.
#ifndef RUVO_COMMAND_DB_KEYWORD_SEARCH_H
#define RUVO_COMMAND_DB_KEYWORD_SEARCH_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command_db/command_database.h"
#include "command_db/fuzzy_match.h"
#include "command_db/parallel_parts.h"

// Keeps its buffers between searches; the window owns one. A search is one
// synchronous call: on a large database the fuzzy stage spreads its scan
// over threads and waits for them, and the result is the same as on one
// thread.
class KeywordSearch {
 public:
  // Threads as the machine offers them (ThreadUse::machineKept()).
  KeywordSearch();
  explicit KeywordSearch(ThreadUse threads);

  // Starts the threads that searches in db will use, when it is that large,
  // so that the first search after a load finds them waiting, and has them
  // build the search index in the background; the owner calls it once a
  // database is loaded. A search before the index is complete gives the
  // same results, reading the keywords of the pieces not built yet itself.
  void prepare(const CommandDatabase& db);

  // At most limit command indices; valid until the next search.
  const std::vector<std::uint32_t>& search(const CommandDatabase& db, std::u16string_view text,
                                           std::uint32_t limit);
  // How many of the last search's results, from the first, the usage
  // history ranked (stages 1 and 2).
  std::size_t rankedByHistory() const { return rankedByHistory_; }

 private:
  struct Candidate {
    FuzzyKeys keys;
    std::uint32_t command;
  };
  // What one thread of the fuzzy scan works with: its own matcher and its
  // best candidates so far, a heap whose top is the worst of them.
  struct ScanPart {
    FuzzyMatcher matcher;
    std::vector<Candidate> best;
    // Of the keywords that the fourth stage read without the index, for the
    // fifth: those that may fold differently, and those that hold the
    // folded text as a subsequence; ascending.
    std::vector<std::uint32_t> mayFold;
    std::vector<std::uint32_t> foldedHits;
  };
  struct FuzzyScan;

  bool included(std::uint32_t command) const;
  // The index of db, built here when nothing has started it.
  const SearchIndex& indexFor(const CommandDatabase& db);
  // After the fourth stage's scan of parts_[0, parts): the records of the
  // parts, with those of the seed, into mayFold_ and foldedHits_.
  void gatherUnbuilt(std::size_t parts);
  void addUnsavedUsages(const CommandDatabase& db, std::u16string_view text, std::uint32_t limit);
  void addSavedUsages(const CommandDatabase& db, std::u16string_view text, std::uint32_t limit);
  void addKeywordPrefixes(const CommandDatabase& db, std::u16string_view text, std::uint32_t limit);
  void addFuzzyMatches(const CommandDatabase& db, std::u16string_view text, std::uint32_t limit);
  void addFoldedMatches(const CommandDatabase& db, std::u16string_view text, std::uint32_t limit);
  // The best candidates of scan over every command outside [seedBegin,
  // seedEnd) and its skip list, added to those parts_[0] holds, best first,
  // into merged_; on several threads above a size.
  // Returns the number of parts.
  std::size_t finishScan(const FuzzyScan& scan, std::uint32_t seedBegin, std::uint32_t seedEnd);

  std::vector<std::uint32_t> result_;
  std::size_t rankedByHistory_ = 0;
  std::vector<std::uint32_t> included_;  // result_ sorted
  std::vector<HistoryRecord> usages_;
  PartThreads threads_;
  std::vector<ScanPart> parts_;  // parts_[0] belongs to the calling thread
  std::vector<Candidate> merged_;
  std::vector<std::uint32_t> skip_;  // listed or folded differently, sorted
  // Whether the index was not complete when this search's fourth stage
  // began, which then read the pieces not built itself; what it found there
  // for the fifth (as ScanPart), and what the seed part had found of it.
  bool readUnbuilt_ = false;
  std::vector<std::uint32_t> mayFold_;
  std::vector<std::uint32_t> foldedHits_;
  std::vector<std::uint32_t> seedMayFold_;
  std::vector<std::uint32_t> seedFoldedHits_;
  std::vector<std::uint32_t> foldedCommands_;  // while the index is not complete
  std::u16string foldedKeyword_;
};

// One search with fresh buffers.
std::vector<std::uint32_t> searchCommands(const CommandDatabase& db, std::u16string_view text,
                                          std::uint32_t limit);

#endif
