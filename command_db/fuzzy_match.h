// The fuzzy stage's evaluation of one lower-cased keyword against the
// lower-cased text: whether the text is a subsequence of it, and the three
// ranking keys of the match.
#ifndef RUVO_COMMAND_DB_FUZZY_MATCH_H
#define RUVO_COMMAND_DB_FUZZY_MATCH_H

#include <cstdint>
#include <string_view>
#include <vector>

struct FuzzyKeys {
  std::uint32_t missedWordStarts = 0;  // smaller is better
  std::uint32_t runValue = 0;          // larger is better
  std::uint32_t firstPosition = 0;     // smaller is better

  bool operator==(const FuzzyKeys& o) const {
    return missedWordStarts == o.missedWordStarts && runValue == o.runValue &&
           firstPosition == o.firstPosition;
  }
};

// Whether a ranks before b.
inline bool betterKeys(const FuzzyKeys& a, const FuzzyKeys& b) {
  if (a.missedWordStarts != b.missedWordStarts) return a.missedWordStarts < b.missedWordStarts;
  if (a.runValue != b.runValue) return a.runValue > b.runValue;
  return a.firstPosition < b.firstPosition;
}

// Position i of keyword starts a word: its class (lower-case letter,
// upper-case letter, digit, other) differs from the class before, it is not
// other, and it is not a lower-case letter right after an upper-case one.
bool isWordStart(std::u16string_view keyword, std::size_t i);

// The word starts among the first 64 positions of keyword: bit p is set
// when isWordStart(keyword, p).
std::uint64_t wordStartMask(std::u16string_view keyword);
constexpr std::size_t kWordStartMaskLength = 64;

// Evaluates keywords one after another, reusing its buffers.
class FuzzyMatcher {
 public:
  // False when text is empty or not a subsequence of keyword. Otherwise keys
  // are those of the leftmost matching when it misses a word start, and
  // else the best over all matchings (fewest missed word starts, then the
  // largest run value, then the smallest first position).
  bool evaluate(std::u16string_view keyword, std::u16string_view text, FuzzyKeys& keys);
  // The same for a keyword of at most kWordStartMaskLength units whose word
  // starts are given (wordStartMask(keyword)), so that its characters need
  // not be classified again.
  bool evaluate(std::u16string_view keyword, std::u16string_view text, std::uint64_t wordStarts,
                FuzzyKeys& keys);

 private:
  FuzzyKeys bestWithoutMisses(std::u16string_view keyword, std::u16string_view text);

  std::vector<std::uint32_t> positions_;
  std::vector<unsigned char> wordStart_;
  std::vector<std::uint32_t> suffixStart_;
  std::vector<std::uint32_t> previousRow_;
  std::vector<std::uint32_t> currentRow_;
};

#endif
