// The data formats the keyword manager knows: their identity, their order,
// and the file-name patterns by which a file is recognised as one of them.
#ifndef RUVO_FILTERS_HOST_DATA_TYPE_H
#define RUVO_FILTERS_HOST_DATA_TYPE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filters/format_identity.h"

namespace db_filter {

// Formats in the version sequence of the database have a nonzero number;
// all others have 0 and are told apart by name.
struct DataType {
  std::uint32_t type_version = 0;
  std::u16string type_name;
  std::vector<std::u16string> patterns;
};

constexpr std::uint32_t kNativeVersion = format_identity::kVersion10;
// Stands for "detect the format"; never the source or destination of a
// conversion.
constexpr std::uint32_t kAllFormatsVersion = 0xFF01;

// The binary database ver 1.0, the one format the editor reads and writes
// itself.
DataType nativeType();
// "すべてのファイル形式".
DataType allFormatsType();

// The same number and, when that is 0, the same name by code units; a
// nonzero number alone identifies a format.
bool sameFormat(const DataType& a, const DataType& b);
bool sameFormat(const DataType& a, std::uint32_t version, std::u16string_view name);
// Ascending number; among number 0, ascending name by code units.
bool typeLess(const DataType& a, const DataType& b);

// The patterns of a filter's text: split at every ",", nothing trimmed, an
// empty piece an empty pattern.
std::vector<std::u16string> splitPatterns(std::u16string_view text);
// The patterns joined with ";", as the dialogs show them.
std::u16string joinedPatterns(const DataType& type);
// Whether the two formats share a pattern text.
bool patternsOverlap(const DataType& a, const DataType& b);

// The name a pattern is matched against: the text after the last "/", or the
// whole path (a "\" is no separator here).
std::u16string_view patternName(std::u16string_view path);
// The whole name against the pattern, by code units, case-sensitive: "*" any
// run of characters, "?" exactly one, "!" one or none, anything else itself.
bool matchesPattern(std::u16string_view name, std::u16string_view pattern);
bool matchesAnyPattern(const DataType& type, std::u16string_view name);

}  // namespace db_filter

#endif
