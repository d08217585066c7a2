#include "tests/command_db/fuzzy_visitor.h"

#include <vector>

namespace {

FuzzyKeys keysOf(std::u16string_view k, const std::vector<std::size_t>& p) {
  const std::size_t n = p.size();
  std::vector<bool> runStart(k.size(), false);
  std::size_t runs = 0, lastRun = 0;
  for (std::size_t j = 0; j < n; ++j) {
    if (j == 0 || p[j] != p[j - 1] + 1) {
      runStart[p[j]] = true;
      ++runs;
      lastRun = j;
    }
  }
  FuzzyKeys keys;
  for (std::size_t i = 0; i < k.size(); ++i) {
    if (isWordStart(k, i) && !runStart[i]) ++keys.missedWordStarts;
  }
  keys.runValue = static_cast<std::uint32_t>((n <= 1 || runs == 1) ? n : lastRun - 1);
  keys.firstPosition = static_cast<std::uint32_t>(p[0]);
  return keys;
}

}  // namespace

std::optional<VisitResult> visitMatchings(std::u16string_view k, std::u16string_view q) {
  const std::size_t n = q.size(), m = k.size();
  if (n == 0 || m < n) return std::nullopt;
  std::vector<std::size_t> p(n);
  // Places q[from..] leftmost after position `after` (or from 0).
  auto placeLeftmost = [&](std::size_t from, std::size_t start) {
    for (std::size_t j = from; j < n; ++j) {
      while (start < m && k[start] != q[j]) ++start;
      if (start == m) return false;
      p[j] = start++;
    }
    return true;
  };
  if (!placeLeftmost(0, 0)) return std::nullopt;

  // latest[j]: the position of q[j] in the rightmost matching of q[j..].
  std::vector<std::size_t> latest(n);
  std::size_t limit = m;
  for (std::size_t j = n; j-- > 0;) {
    std::size_t i = limit;
    while (k[--i] != q[j]) {}
    latest[j] = limit = i;
  }

  VisitResult result;
  std::uint32_t wordStarts = 0;
  for (std::size_t i = 0; i < m; ++i) wordStarts += isWordStart(k, i);
  FuzzyKeys& best = result.keys;
  best = FuzzyKeys{wordStarts, 0, static_cast<std::uint32_t>(m)};
  auto visit = [&] {
    ++result.matchingsVisited;
    const FuzzyKeys keys = keysOf(k, p);
    if (keys.missedWordStarts < best.missedWordStarts ||
        (keys.missedWordStarts == best.missedWordStarts && keys.runValue > best.runValue)) {
      best = keys;
    } else if (keys.missedWordStarts == best.missedWordStarts && keys.runValue == best.runValue) {
      best.firstPosition = std::min(best.firstPosition, keys.firstPosition);
    }
  };
  visit();
  if (best.missedWordStarts != 0) return result;
  for (;;) {
    std::size_t j = n;
    while (j > 0 && p[j - 1] >= latest[j - 1]) --j;
    if (j == 0) return result;
    --j;
    std::size_t next = p[j] + 1;
    while (k[next] != q[j]) ++next;  // exists: latest[j] is one
    p[j] = next;
    placeLeftmost(j + 1, next + 1);  // cannot fail: the rightmost matching is room enough
    visit();
  }
}
