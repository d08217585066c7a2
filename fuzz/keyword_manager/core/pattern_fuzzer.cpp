// Pattern matching over arbitrary patterns and names: the filter's text as
// registration splits it, each pattern against the name, checked against a
// plain backtracking matcher where that one is cheap enough (short inputs).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "filters/host/data_type.h"

namespace {

// The matching rules written the obvious way: exponential in the worst case,
// so only for short inputs.
bool reference(std::u16string_view name, std::u16string_view pattern) {
  if (pattern.empty()) return name.empty();
  const char16_t p = pattern.front();
  const std::u16string_view rest = pattern.substr(1);
  switch (p) {
    case u'*':
      for (std::size_t n = 0; n <= name.size(); ++n) {
        if (reference(name.substr(n), rest)) return true;
      }
      return false;
    case u'?':
      return !name.empty() && reference(name.substr(1), rest);
    case u'!':
      return (!name.empty() && reference(name.substr(1), rest)) || reference(name, rest);
    default:
      return !name.empty() && name.front() == p && reference(name.substr(1), rest);
  }
}

// Bytes to units over a small alphabet, so that matches happen.
std::u16string units(const std::uint8_t* data, std::size_t size) {
  static const char16_t alphabet[] = u"*?!a.b,/\\漢";
  std::u16string text;
  for (std::size_t i = 0; i < size; ++i) text += alphabet[data[i] % 10];
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t split = data[0] % (size);
  const std::u16string patternText = units(data + 1, split);
  const std::u16string path = units(data + 1 + split, size - 1 - split);
  const std::u16string_view name = db_filter::patternName(path);
  const db_filter::DataType type{0, u"x", db_filter::splitPatterns(patternText)};
  for (const std::u16string& pattern : type.patterns) {
    const bool matched = db_filter::matchesPattern(name, pattern);
    std::size_t stars = 0;
    for (char16_t c : pattern) stars += c == u'*' || c == u'!';
    if (name.size() <= 12 && stars <= 6 && matched != reference(name, pattern)) std::abort();
  }
  (void)db_filter::matchesAnyPattern(type, name);
  return 0;
}
