#include "filters/host/data_type.h"

#include <algorithm>

namespace db_filter {

DataType nativeType() {
  return DataType{kNativeVersion, format_identity::kNameVer10, {format_identity::kPatternsVer10}};
}

DataType allFormatsType() { return DataType{kAllFormatsVersion, u"すべてのファイル形式", {u"*"}}; }

bool sameFormat(const DataType& a, std::uint32_t version, std::u16string_view name) {
  if (a.type_version != version) return false;
  return version != 0 || a.type_name == name;
}

bool sameFormat(const DataType& a, const DataType& b) {
  return sameFormat(a, b.type_version, b.type_name);
}

bool typeLess(const DataType& a, const DataType& b) {
  if (a.type_version != b.type_version) return a.type_version < b.type_version;
  return a.type_version == 0 && a.type_name < b.type_name;
}

std::vector<std::u16string> splitPatterns(std::u16string_view text) {
  std::vector<std::u16string> patterns;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(u',', start);
    if (comma == std::u16string_view::npos) {
      patterns.emplace_back(text.substr(start));
      return patterns;
    }
    patterns.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

std::u16string joinedPatterns(const DataType& type) {
  std::u16string text;
  for (std::size_t i = 0; i < type.patterns.size(); ++i) {
    if (i > 0) text += u';';
    text += type.patterns[i];
  }
  return text;
}

bool patternsOverlap(const DataType& a, const DataType& b) {
  for (const std::u16string& pattern : a.patterns) {
    if (std::find(b.patterns.begin(), b.patterns.end(), pattern) != b.patterns.end()) return true;
  }
  return false;
}

std::u16string_view patternName(std::u16string_view path) {
  const std::size_t slash = path.rfind(u'/');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// Whether name[i..] matches pattern[j..], for every i and j at once, from the
// ends backwards: the same answer as trying the pattern's choices one by one
// and giving characters back, but in time proportional to the name's length
// times the pattern's, so that no pattern of a filter can make a match take
// exponential time.
bool matchesPattern(std::u16string_view name, std::u16string_view pattern) {
  const std::size_t n = name.size();
  // next[i]: whether name[i..] matches pattern[j + 1..]; row for j.
  std::vector<char> next(n + 1, 0);
  std::vector<char> row(n + 1, 0);
  next[n] = 1;  // the empty pattern matches the empty rest only
  for (std::size_t j = pattern.size(); j-- > 0;) {
    const char16_t p = pattern[j];
    for (std::size_t i = n + 1; i-- > 0;) {
      bool match = false;
      switch (p) {
        case u'*':
          match = next[i] || (i < n && row[i + 1]);
          break;
        case u'?':
          match = i < n && next[i + 1];
          break;
        case u'!':
          match = next[i] || (i < n && next[i + 1]);
          break;
        default:
          match = i < n && name[i] == p && next[i + 1];
          break;
      }
      row[i] = match ? 1 : 0;
    }
    std::swap(next, row);
  }
  return next[0] != 0;
}

bool matchesAnyPattern(const DataType& type, std::u16string_view name) {
  for (const std::u16string& pattern : type.patterns) {
    if (matchesPattern(name, pattern)) return true;
  }
  return false;
}

}  // namespace db_filter
