// The fuzzy evaluation done the slow way, exactly as documented: visit the
// matchings one by one (leftmost first, then each next one), applying the
// replacement rules. Exponential; for checking the fast evaluation only.
#ifndef TESTS_COMMAND_DB_FUZZY_VISITOR_H
#define TESTS_COMMAND_DB_FUZZY_VISITOR_H

#include <cstdint>
#include <optional>
#include <string_view>

#include "command_db/fuzzy_match.h"

struct VisitResult {
  FuzzyKeys keys;
  std::uint64_t matchingsVisited = 0;
};

std::optional<VisitResult> visitMatchings(std::u16string_view keyword, std::u16string_view text);

#endif
