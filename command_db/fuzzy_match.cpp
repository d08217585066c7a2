#include "command_db/fuzzy_match.h"

#include <algorithm>
#include <limits>

#include "command_db/bit_count.h"
#include "command_db/word_starts.h"
#include "utility/text/char_class.h"

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

}  // namespace

bool isWordStart(std::u16string_view keyword, std::size_t i) {
  using word_starts::classOf;
  return word_starts::startsWord(classOf(keyword[i]), i == 0 ? -1 : classOf(keyword[i - 1]));
}

std::uint64_t wordStartMask(std::u16string_view keyword) {
  word_starts::MaskBuilder mask;
  const std::size_t length = std::min(keyword.size(), kWordStartMaskLength);
  for (std::size_t p = 0; p < length; ++p) mask.add(keyword[p], p);
  return mask.mask;
}

// The leftmost matching places every character of the text at its earliest
// position after the previous one. Its keys are final unless it begins a run
// at every word start; only then can another matching rank better.
bool FuzzyMatcher::evaluate(std::u16string_view keyword, std::u16string_view text,
                            FuzzyKeys& keys) {
  const std::size_t n = text.size();
  const std::size_t m = keyword.size();
  if (n == 0 || m < n) return false;
  positions_.resize(n);
  std::size_t i = 0;
  for (std::size_t j = 0; j < n; ++j) {
    while (i < m && keyword[i] != text[j]) ++i;
    if (i == m) return false;
    positions_[j] = static_cast<std::uint32_t>(i++);
  }

  std::uint32_t runs = 1;
  std::uint32_t lastRunStart = 0;
  for (std::uint32_t j = 1; j < n; ++j) {
    if (positions_[j] != positions_[j - 1] + 1) {
      ++runs;
      lastRunStart = j;
    }
  }
  // Word starts at which no run begins; the run starts ascend with j.
  std::uint32_t missed = 0;
  std::size_t run = 0;  // index in text of the next run start to compare
  int previous = -1;
  wordStart_.resize(m);
  for (std::size_t p = 0; p < m; ++p) {
    const word_starts::CharClass current = word_starts::classOf(keyword[p]);
    const bool start = word_starts::startsWord(current, previous);
    wordStart_[p] = start;
    if (start) {
      while (run < n && positions_[run] < p) {
        do ++run;
        while (run < n && positions_[run] == positions_[run - 1] + 1);
      }
      if (run >= n || positions_[run] != p) ++missed;
    }
    previous = current;
  }

  if (missed > 0) {
    keys.missedWordStarts = missed;
    keys.runValue = (n <= 1 || runs == 1) ? static_cast<std::uint32_t>(n) : lastRunStart - 1;
    keys.firstPosition = positions_[0];
    return true;
  }
  keys = bestWithoutMisses(keyword, text);
  return true;
}

// The same steps with the word starts known: the run starts of the leftmost
// matching become a mask, and the word starts that none of them covers are
// counted at once.
bool FuzzyMatcher::evaluate(std::u16string_view keyword, std::u16string_view text,
                            std::uint64_t wordStarts, FuzzyKeys& keys) {
  const std::size_t n = text.size();
  const std::size_t m = keyword.size();
  if (n == 0 || m < n) return false;
  const char16_t* const k = keyword.data();
  std::uint64_t runStarts = 0;
  std::uint32_t runs = 0;
  std::uint32_t lastRunStart = 0;
  std::uint32_t first = 0;
  std::size_t i = 0;
  std::size_t follower = m;  // the position that continues the current run; none before the first
  for (std::size_t j = 0; j < n; ++j) {
    const char16_t unit = text[j];
    while (i < m && k[i] != unit) ++i;
    if (i == m) return false;
    if (j == 0) first = static_cast<std::uint32_t>(i);
    if (i != follower) {
      runStarts |= std::uint64_t{1} << i;
      ++runs;
      lastRunStart = static_cast<std::uint32_t>(j);
    }
    follower = ++i;
  }

  const std::uint32_t missed = bitCount(wordStarts & ~runStarts);
  if (missed > 0) {
    keys.missedWordStarts = missed;
    keys.runValue = (n <= 1 || runs == 1) ? static_cast<std::uint32_t>(n) : lastRunStart - 1;
    keys.firstPosition = first;
    return true;
  }
  wordStart_.resize(m);
  for (std::size_t p = 0; p < m; ++p)
    wordStart_[p] = static_cast<unsigned char>(wordStarts >> p & 1);
  keys = bestWithoutMisses(keyword, text);
  return true;
}

// Among the matchings that begin a run at every word start (the leftmost is
// one), the largest run value and then the smallest first position:
// - a single run at d: the text occurs at d and no word start lies elsewhere;
//   it has run value n and beats every matching of several runs.
// - otherwise the last run begins at text index J >= 1 (run value J - 1) at
//   keyword position b: text[J..] occurs at b, no word start lies after b,
//   and the first J characters end at some a <= b - 2 with no word start
//   strictly between a and b. Row J - 1 of A below answers the last part,
//   A[j][i] being the smallest first position of a placement of text[0..j]
//   with text[j] at i that misses no word start up to i (infinite if none).
// Each row costs O(m), so the whole is O(n * m) instead of one visit per
// matching, of which there can be exponentially many.
FuzzyKeys FuzzyMatcher::bestWithoutMisses(std::u16string_view keyword, std::u16string_view text) {
  const std::size_t n = text.size();
  const std::size_t m = keyword.size();
  std::size_t wordStarts = 0;
  std::size_t firstWordStart = m;
  std::size_t lastWordStart = 0;
  for (std::size_t p = 0; p < m; ++p) {
    if (wordStart_[p]) {
      ++wordStarts;
      firstWordStart = std::min(firstWordStart, p);
      lastWordStart = p;
    }
  }

  const std::size_t diagonals = m - n + 1;
  for (std::size_t d = 0; d < diagonals; ++d) {
    if (wordStarts == 0 || (wordStarts == 1 && wordStart_[d])) {
      if (keyword.compare(d, n, text) == 0) {
        return FuzzyKeys{0, static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(d)};
      }
    }
  }

  // suffixStart_[d]: the smallest J with text[J..] == keyword[J + d .. n - 1 + d].
  suffixStart_.resize(diagonals);
  for (std::size_t d = 0; d < diagonals; ++d) {
    std::size_t j = n;
    while (j > 0 && text[j - 1] == keyword[j - 1 + d]) --j;
    suffixStart_[d] = static_cast<std::uint32_t>(j);
  }

  previousRow_.assign(m, kNone);
  currentRow_.assign(m, kNone);
  for (std::size_t p = 0; p < m && p <= firstWordStart; ++p) {
    if (keyword[p] == text[0]) previousRow_[p] = static_cast<std::uint32_t>(p);
  }

  // Row j only needs the columns [j, j + diagonals): a placement of
  // text[0..j] puts text[j] at j or later, and one that is to be completed
  // leaves room for the rest. What lies left of the band is infinite, which
  // the column j - 1 (read by the next row) is set to explicitly.
  std::uint32_t bestLastRun = 0;
  std::uint32_t bestFirst = kNone;
  const unsigned char* const wordStart = wordStart_.data();
  const std::uint32_t* const suffixStart = suffixStart_.data();
  for (std::size_t j = 1; j < n; ++j) {
    const std::uint32_t* const previousRow = previousRow_.data();
    std::uint32_t* const currentRow = currentRow_.data();
    const char16_t unit = text[j];
    const std::size_t end = j + diagonals;
    currentRow[j - 1] = kNone;
    // gapMin: min previousRow[a] over a in [word start before p, p - 2];
    // every a below j - 1 is infinite in the previous row.
    std::uint32_t gapMin = kNone;
    std::uint32_t rowBest = kNone;  // the smallest first position of a candidate in this row
    std::uint32_t alive = kNone;    // the smallest value of this row
    for (std::size_t p = j; p < end; ++p) {
      if (wordStart[p - 1]) {
        gapMin = kNone;
      } else if (p >= 2) {
        gapMin = std::min(gapMin, previousRow[p - 2]);
      }
      if (suffixStart[p - j] <= j && p >= lastWordStart) rowBest = std::min(rowBest, gapMin);

      std::uint32_t value = kNone;
      if (keyword[p] == unit) {
        value = std::min(wordStart[p] ? kNone : previousRow[p - 1], gapMin);
      }
      currentRow[p] = value;
      alive = std::min(alive, value);
    }
    // Later rows are candidates of a larger run value.
    if (rowBest != kNone) {
      bestLastRun = static_cast<std::uint32_t>(j);
      bestFirst = rowBest;
    }
    // No placement of text[0..j] left: no later row has any.
    if (alive == kNone) break;
    std::swap(previousRow_, currentRow_);
  }
  // The leftmost matching qualifies, so some candidate was found.
  return FuzzyKeys{0, bestLastRun - 1, bestFirst};
}
