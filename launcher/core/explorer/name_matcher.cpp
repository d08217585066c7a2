#include "launcher/core/explorer/name_matcher.h"

#include <algorithm>

namespace {

enum UnitClass : unsigned char { lower, upper, digit, other };

UnitClass classOf(char16_t c) {
  if (c >= u'a' && c <= u'z') return lower;
  if (c >= u'A' && c <= u'Z') return upper;
  if (c >= u'0' && c <= u'9') return digit;
  return other;
}

constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

}  // namespace

void PreparedText::appendName(std::u16string_view name) {
  const std::size_t at = units_.size();
  units_.resize(at + name.size());
  wordStarts_.resize(at + name.size());
  char16_t* const units = &units_[at];
  unsigned char* const starts = wordStarts_.data() + at;
  UnitClass previous = other;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    const UnitClass current = classOf(c);
    const bool start = i == 0 || !(current == previous || current == other ||
                                   (current == lower && previous == upper));
    units[i] = current == upper ? static_cast<char16_t>(c - u'A' + u'a') : c;
    starts[i] = start ? 1 : 0;
    previous = current;
  }
}

void PreparedText::appendSeparator() {
  units_.push_back(u'/');
  wordStarts_.push_back(1);
}

void PreparedText::truncate(std::size_t size) {
  units_.resize(size);
  wordStarts_.resize(size);
}

std::size_t NameMatcher::leftmostTaken(std::u16string_view text, std::u16string_view pattern,
                                       std::size_t from) {
  std::size_t j = from;
  for (std::size_t i = 0; i < text.size() && j < pattern.size(); ++i) {
    if (text[i] == pattern[j]) ++j;
  }
  return j;
}

// The score as a dynamic programme instead of a visit of every matching
// (a pattern of 20 equal letters against a path with 40 of them has about
// 10^11 matchings).
//
// A matching costs one for every run that does not begin at a word start;
// pattern unit j + 1 either continues the run of unit j (the next position)
// or begins a new run further on. With rest(j, i) the least cost of placing
// units j + 1 .. n - 1 when unit j is at i:
//   rest(n - 1, i) = 0
//   rest(j, i) = min(rest(j + 1, i + 1),                 continue the run
//                    min over k >= i + 2 of
//                      off(k) + rest(j + 1, k))          a new run at k
// over positions where the text has the pattern's unit, off(k) being 1 when
// k is no word start. The inner minimum is a suffix minimum of the next row
// (suffixBest), so each row costs one pass.
//
// Then: the least cost C = min off(i) + rest(0, i); the first position f is
// the smallest i that reaches C; the longest first run is the largest L
// such that units 0 .. L - 1 sit at f .. f + L - 1 and the rest, begun as a
// new run after f + L, still reaches C.
//
// Unit j can only be placed between its leftmost and its rightmost
// possible position (every position there that holds the unit can be
// completed on both sides), so a row covers only that band.
bool NameMatcher::match(std::u16string_view text, const unsigned char* wordStarts,
                        std::u16string_view pattern, MatchScore& score) {
  const std::size_t n = pattern.size();
  const std::size_t m = text.size();
  if (n == 0 || n > m) return false;

  lowest_.resize(n);
  highest_.resize(n);
  std::size_t i = 0;
  for (std::size_t j = 0; j < n; ++j) {
    while (i < m && text[i] != pattern[j]) ++i;
    if (i == m) return false;
    lowest_[j] = static_cast<std::uint32_t>(i++);
  }
  i = m;
  for (std::size_t j = n; j-- > 0;) {
    do --i;
    while (text[i] != pattern[j]);
    highest_[j] = static_cast<std::uint32_t>(i);
  }

  rowStart_.resize(n + 1);
  rowStart_[0] = 0;
  for (std::size_t j = 0; j < n; ++j) {
    rowStart_[j + 1] = rowStart_[j] + (highest_[j] - lowest_[j] + 1);
  }
  rest_.resize(rowStart_[n]);
  suffixBest_.resize(rowStart_[n]);

  auto off = [wordStarts](std::size_t k) -> std::uint32_t { return wordStarts[k] ? 0 : 1; };
  auto restAt = [this](std::size_t j, std::size_t k) -> std::uint32_t {
    if (k < lowest_[j] || k > highest_[j]) return none;
    return rest_[rowStart_[j] + (k - lowest_[j])];
  };
  // min over k' >= k of off(k') + rest(j, k').
  auto bestFrom = [this](std::size_t j, std::size_t k) -> std::uint32_t {
    if (k > highest_[j]) return none;
    if (k < lowest_[j]) k = lowest_[j];
    return suffixBest_[rowStart_[j] + (k - lowest_[j])];
  };

  for (std::size_t j = n; j-- > 0;) {
    const char16_t unit = pattern[j];
    std::uint32_t* const rest = rest_.data() + rowStart_[j];
    std::uint32_t* const suffix = suffixBest_.data() + rowStart_[j];
    const std::size_t low = lowest_[j];
    std::uint32_t running = none;
    for (std::size_t k = highest_[j] + 1; k-- > low;) {
      std::uint32_t value = none;
      if (text[k] == unit) {
        if (j + 1 == n) {
          value = 0;
        } else {
          value = std::min(restAt(j + 1, k + 1), bestFrom(j + 1, k + 2));
        }
      }
      rest[k - low] = value;
      if (value != none) running = std::min(running, off(k) + value);
      suffix[k - low] = running;
    }
  }

  const std::uint32_t cost = suffixBest_[0];
  std::size_t first = lowest_[0];
  while (restAt(0, first) == none || off(first) + restAt(0, first) != cost) ++first;

  std::uint32_t longest = 1;
  for (std::size_t length = 1; length <= n; ++length) {
    if (length > 1 &&
        (first + length - 1 >= m || text[first + length - 1] != pattern[length - 1])) {
      break;
    }
    const std::uint32_t after = length == n ? 0 : bestFrom(length, first + length + 1);
    if (after != none && off(first) + after == cost) longest = static_cast<std::uint32_t>(length);
  }

  score.offStartRuns = cost;
  score.firstRunLength = longest;
  score.firstPosition = static_cast<std::uint32_t>(first);
  return true;
}
