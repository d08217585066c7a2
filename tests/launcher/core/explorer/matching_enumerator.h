// The name matcher's score the slow way, exactly as the matching rules read:
// prepare the name, then visit the matchings one by one (leftmost first,
// then each next one) and keep the best by the replacement rule, stopping
// at the first with no off-start run. Exponential; for checking the fast
// matcher only.
#ifndef TESTS_LAUNCHER_CORE_EXPLORER_MATCHING_ENUMERATOR_H
#define TESTS_LAUNCHER_CORE_EXPLORER_MATCHING_ENUMERATOR_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/core/explorer/name_matcher.h"

struct LiteralText {
  std::u16string units;
  std::vector<unsigned char> wordStarts;
};

// One name, classed and mapped by the rules' own words.
LiteralText literalPrepare(std::u16string_view name);
// Names joined by "/", each "/" a word start.
LiteralText literalPreparePath(const std::vector<std::u16string>& names);

struct EnumerationResult {
  MatchScore score;
  std::uint64_t matchingsVisited = 0;
};

std::optional<EnumerationResult> enumerateMatchings(const LiteralText& text,
                                                    std::u16string_view pattern);

#endif
