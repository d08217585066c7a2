#include "tests/launcher/core/explorer/matching_enumerator.h"

namespace {

enum class Kind { lower, upper, digit, other };

Kind kindOf(char16_t c) {
  if (c >= u'a' && c <= u'z') return Kind::lower;
  if (c >= u'A' && c <= u'Z') return Kind::upper;
  if (c >= u'0' && c <= u'9') return Kind::digit;
  return Kind::other;
}

MatchScore scoreOf(const LiteralText& text, const std::vector<std::size_t>& positions) {
  MatchScore score{0, 0, static_cast<std::uint32_t>(positions[0])};
  std::size_t runStart = 0;
  for (std::size_t j = 0; j <= positions.size(); ++j) {
    const bool ends = j == positions.size() || (j > 0 && positions[j] != positions[j - 1] + 1);
    if (j > 0 && ends) {
      // The run positions[runStart .. j - 1].
      if (!text.wordStarts[positions[runStart]]) ++score.offStartRuns;
      if (runStart == 0) score.firstRunLength = static_cast<std::uint32_t>(j);
      runStart = j;
    }
  }
  return score;
}

}  // namespace

LiteralText literalPrepare(std::u16string_view name) {
  LiteralText text;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    text.units += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    bool start = true;
    if (i > 0) {
      const Kind now = kindOf(c);
      const Kind before = kindOf(name[i - 1]);
      if (now == before || now == Kind::other || (now == Kind::lower && before == Kind::upper)) {
        start = false;
      }
    }
    text.wordStarts.push_back(start ? 1 : 0);
  }
  return text;
}

LiteralText literalPreparePath(const std::vector<std::u16string>& names) {
  LiteralText path;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      path.units += u'/';
      path.wordStarts.push_back(1);
    }
    const LiteralText name = literalPrepare(names[i]);
    path.units += name.units;
    path.wordStarts.insert(path.wordStarts.end(), name.wordStarts.begin(), name.wordStarts.end());
  }
  return path;
}

std::optional<EnumerationResult> enumerateMatchings(const LiteralText& text,
                                                    std::u16string_view pattern) {
  const std::u16string& name = text.units;
  const std::size_t n = pattern.size();
  const std::size_t m = name.size();
  if (n == 0 || n > m) return std::nullopt;

  // Latest possible positions, checked from the end.
  std::vector<std::size_t> latest(n);
  std::size_t limit = m;
  for (std::size_t j = n; j-- > 0;) {
    std::size_t i = limit;
    do {
      if (i == 0) return std::nullopt;
      --i;
    } while (name[i] != pattern[j]);
    latest[j] = i;
    limit = i;
  }

  // Places pattern units from..n-1 leftmost after position `after`.
  std::vector<std::size_t> positions(n);
  auto placeFrom = [&](std::size_t from, std::size_t after) {
    std::size_t i = after;
    for (std::size_t j = from; j < n; ++j) {
      while (name[i] != pattern[j]) ++i;
      positions[j] = i++;
    }
  };
  placeFrom(0, 0);

  EnumerationResult result;
  result.score = MatchScore::worst();
  for (;;) {
    ++result.matchingsVisited;
    const MatchScore score = scoreOf(text, positions);
    const MatchScore& best = result.score;
    if (score.offStartRuns < best.offStartRuns ||
        (score.offStartRuns == best.offStartRuns && score.firstRunLength >= best.firstRunLength &&
         score.firstPosition <= best.firstPosition)) {
      result.score = score;
    }
    if (result.score.offStartRuns == 0) break;
    // The last unit that can still move goes to its next occurrence; the
    // following ones are placed leftmost after it.
    std::size_t j = n;
    while (j > 0 && positions[j - 1] == latest[j - 1]) --j;
    if (j == 0) break;
    --j;
    std::size_t i = positions[j] + 1;
    while (name[i] != pattern[j]) ++i;
    positions[j] = i;
    placeFrom(j + 1, i + 1);
  }
  return result;
}
