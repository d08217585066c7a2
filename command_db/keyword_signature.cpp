#include "command_db/keyword_signature.h"

#include <algorithm>

#include "command_db/fuzzy_match.h"
#include "command_db/word_starts.h"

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

// For each ASCII unit its group bit, and its character class in bits 56 to
// 59, so that the common unit costs one load.
struct AsciiBits {
  std::uint64_t bits[128];
  constexpr AsciiBits() : bits() {
    for (char16_t c = 0; c < 128; ++c) {
      bits[c] = std::uint64_t{1} << groupBit(c) | std::uint64_t{word_starts::kAsciiClasses.of[c]}
                                                      << 56;
    }
  }
};
constexpr AsciiBits kAscii;

// One pass over the keyword: without the word starts, this runs over every
// keyword of the table at the first search after a load. more(p) tells
// whether position p is still in the keyword.
template <bool withWordStarts, class More>
KeywordSignature signatureOf(const char16_t* units, More more) {
  std::uint64_t groups = 0;
  std::uint64_t repeats = 0;
  word_starts::MaskBuilder wordStarts;
  std::size_t p = 0;
  for (; withWordStarts && p < kWordStartMaskLength && more(p); ++p) {
    const char16_t c = units[p];
    if (c < 128) {
      const std::uint64_t bits = kAscii.bits[c];
      repeats |= groups & bits;
      groups |= bits;
      wordStarts.addClass(static_cast<unsigned>(bits >> 56), p);
    } else {
      const std::uint64_t bit = std::uint64_t{1} << groupBit(c);
      repeats |= groups & bit;
      groups |= bit;
      wordStarts.add(c, p);
    }
  }
  for (; more(p); ++p) {
    const char16_t c = units[p];
    const std::uint64_t bit = c < 128 ? kAscii.bits[c] : std::uint64_t{1} << groupBit(c);
    repeats |= groups & bit;
    groups |= bit;
  }
  const std::uint64_t length = std::min<std::size_t>(p, KeywordSignature::kLongLength);
  KeywordSignature signature;
  signature.groups = (groups & KeywordSignature::kGroupBits) | (length << 56);
  signature.repeats = repeats & KeywordSignature::kGroupBits;
  signature.wordStarts = withWordStarts ? wordStarts.mask : SignatureTable::kWordStartsUnknown;
  return signature;
}

}  // namespace

KeywordSignature keywordSignature(std::u16string_view lowerKeyword) {
  return signatureOf<true>(lowerKeyword.data(),
                           [&](std::size_t p) { return p < lowerKeyword.size(); });
}

KeywordSignature pooledKeywordGroups(const char16_t* lowerKeyword) {
  return signatureOf<false>(lowerKeyword, [&](std::size_t p) { return lowerKeyword[p] != u'\0'; });
}

// Only the first kWordStartMaskLength units count, and a shorter keyword's
// length is in its groups word.
std::uint64_t SignatureTable::workOutWordStarts(std::size_t i, const char16_t* lowerKeyword) const {
  const std::size_t length = std::min<std::size_t>(groups_[i] >> 56, kWordStartMaskLength);
  return wordStarts_[i] = wordStartMask(std::u16string_view(lowerKeyword, length));
}

void SignatureTable::clear() {
  groups_.clear();
  repeats_.clear();
  wordStarts_.clear();
}

void SignatureTable::resize(std::size_t count) {
  groups_.resize(count);
  repeats_.resize(count);
  wordStarts_.resize(count);
}

void SignatureTable::set(std::size_t i, const KeywordSignature& signature) {
  groups_[i] = signature.groups;
  repeats_[i] = signature.repeats;
  wordStarts_[i] = signature.wordStarts;
}

// Room first, so that the inserts cannot fail half-way.
void SignatureTable::insert(std::size_t i, const KeywordSignature& signature) {
  groups_.reserve(size() + 1);
  repeats_.reserve(size() + 1);
  wordStarts_.reserve(size() + 1);
  groups_.insert(groups_.begin() + static_cast<std::ptrdiff_t>(i), signature.groups);
  repeats_.insert(repeats_.begin() + static_cast<std::ptrdiff_t>(i), signature.repeats);
  wordStarts_.insert(wordStarts_.begin() + static_cast<std::ptrdiff_t>(i), signature.wordStarts);
}
