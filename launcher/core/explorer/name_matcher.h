// How well a folder entry's name (or its path relative to the search root)
// matches what the user typed: the pattern's characters must appear in the
// name in order; runs of them that begin at word starts score best.
#ifndef RUVO_LAUNCHER_CORE_EXPLORER_NAME_MATCHER_H
#define RUVO_LAUNCHER_CORE_EXPLORER_NAME_MATCHER_H

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The three parts of a match, over the matching chosen for it:
// - offStartRuns: runs (maximal groups of pattern characters at consecutive
//   positions) that do not begin at a word start; fewer is better;
// - firstRunLength: characters in the run of the pattern's first character;
//   more is better;
// - firstPosition: where the pattern's first character is; smaller is
//   better.
struct MatchScore {
  std::uint32_t offStartRuns = 0;
  std::uint32_t firstRunLength = 0;
  std::uint32_t firstPosition = 0;

  static constexpr MatchScore worst() {
    return {std::numeric_limits<std::uint32_t>::max(), 0,
            std::numeric_limits<std::uint32_t>::max()};
  }
  bool operator==(const MatchScore& o) const {
    return offStartRuns == o.offStartRuns && firstRunLength == o.firstRunLength &&
           firstPosition == o.firstPosition;
  }
  bool operator!=(const MatchScore& o) const { return !(*this == o); }
};

// Fewer off-start runs, then the longer first run, then the smaller first
// position.
inline bool isBetter(const MatchScore& a, const MatchScore& b) {
  if (a.offStartRuns != b.offStartRuns) return a.offStartRuns < b.offStartRuns;
  if (a.firstRunLength != b.firstRunLength) return a.firstRunLength > b.firstRunLength;
  return a.firstPosition < b.firstPosition;
}

// A name, or a relative path of names and "/", as the matcher reads it:
// "A" to "Z" mapped to "a" to "z" (nothing else changes), and a word-start
// flag per unit. Within a name, classed by the unit before mapping (a-z
// lower, A-Z upper, 0-9 digit, anything else other), the first unit starts
// a word, and unit i starts one unless its class equals that of unit i - 1,
// or it is other, or it is lower after upper. A "/" appended as separator
// starts a word.
class PreparedText {
 public:
  void appendName(std::u16string_view name);
  void appendSeparator();
  void truncate(std::size_t size);
  void clear() { truncate(0); }

  std::u16string_view units() const { return units_; }
  const unsigned char* wordStarts() const { return wordStarts_.data(); }
  std::size_t size() const { return units_.size(); }

 private:
  std::u16string units_;
  std::vector<unsigned char> wordStarts_;
};

// Reuses its buffers from one call to the next; one per thread.
class NameMatcher {
 public:
  // False when the pattern is empty, longer than the text or not a
  // subsequence of it. Otherwise score is the best over all matchings:
  // fewest off-start runs, then the smallest first position, then the
  // longest first run (note the order: not the order of isBetter). The
  // pattern is compared unit by unit with the prepared text.
  bool match(std::u16string_view text, const unsigned char* wordStarts, std::u16string_view pattern,
             MatchScore& score);
  bool match(const PreparedText& text, std::u16string_view pattern, MatchScore& score) {
    return match(text.units(), text.wordStarts(), pattern, score);
  }

  // How many leading units of the pattern the leftmost placement puts into
  // text, starting with pattern unit `from`: a text followed by more text
  // can match only if the rest takes the remaining units. For quick
  // rejection of the entries of one folder, whose relative paths share
  // their prefix.
  static std::size_t leftmostTaken(std::u16string_view text, std::u16string_view pattern,
                                   std::size_t from = 0);

 private:
  std::vector<std::uint32_t> lowest_;
  std::vector<std::uint32_t> highest_;
  std::vector<std::size_t> rowStart_;
  std::vector<std::uint32_t> rest_;
  std::vector<std::uint32_t> suffixBest_;
};

#endif
