// A 64-bit summary of a lower-cased keyword that lets the fuzzy stage of the
// search reject most keywords without reading them: which groups of
// characters occur in it, and its length up to 255.
#ifndef RUVO_COMMAND_DB_KEYWORD_SIGNATURE_H
#define RUVO_COMMAND_DB_KEYWORD_SIGNATURE_H

#include <cstdint>
#include <string_view>

using KeywordSignature = std::uint64_t;

KeywordSignature keywordSignature(std::u16string_view lowerKeyword);

// False only when text (lower-cased) can certainly not be a subsequence of
// the keyword that has the signature: a character group of the text is
// missing, or the keyword is shorter.
inline bool signatureMayMatch(KeywordSignature keyword, KeywordSignature text) {
  constexpr KeywordSignature groups = (KeywordSignature{1} << 56) - 1;
  if ((text & ~keyword & groups) != 0) return false;
  return (keyword >> 56) >= (text >> 56);
}

#endif
