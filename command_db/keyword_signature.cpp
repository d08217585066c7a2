#include "command_db/keyword_signature.h"

#include <algorithm>

namespace {

// Letters and digits get a bit each; the rest of ASCII shares 8 bits and
// everything else (kana, kanji, accented letters) 12, so a group bit says
// "some character of this group occurs".
constexpr unsigned groupBit(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - u'a';
  if (c >= u'0' && c <= u'9') return 26 + (c - u'0');
  if (c < 0x80) return 36 + (c % 8);
  return 44 + (c % 12);
}

struct AsciiBits {
  KeywordSignature bit[128];
  constexpr AsciiBits() : bit() {
    for (char16_t c = 0; c < 128; ++c) bit[c] = KeywordSignature{1} << groupBit(c);
  }
};
constexpr AsciiBits kAscii;

}  // namespace

KeywordSignature keywordSignature(std::u16string_view lowerKeyword) {
  KeywordSignature signature = 0;
  for (const char16_t c : lowerKeyword) signature |= c < 128 ? kAscii.bit[c] : KeywordSignature{1} << groupBit(c);
  const KeywordSignature length = std::min<std::size_t>(lowerKeyword.size(), 255);
  return signature | (length << 56);
}
