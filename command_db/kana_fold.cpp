/*
 * Folds text unit by unit through two lookup tables, and joins a folded unit with the half-width
 * mark right after it when the pair table lists the two.
 */
#include "command_db/kana_fold.h"

#include <algorithm>

#include "command_db/kana_fold_tables.h"

namespace {

using namespace kana_fold_tables;

char16_t foldUnit(char16_t c) {
  if (c >= kanaFirst && c < kanaFirst + 0x100) return kanaBlock[c - kanaFirst];
  if (c >= formsFirst && c < formsFirst + 0xF0) return formsBlock[c - formsFirst];
  return c;
}

bool isHalfWidthMark(char16_t c) { return c == 0xFF9E || c == 0xFF9F; }

// The katakana that base and a half-width mark make, or 0.
char16_t combined(char16_t base, char16_t mark) {
  const VoicedPair* end = voicedPairs + voicedPairCount;
  // Needs voicedPairs sorted by base, then mark; the search may stop at a larger pair or at end,
  // hence the equality check below.
  const VoicedPair* found = std::lower_bound(
      voicedPairs, end, VoicedPair{base, mark, 0}, [](const VoicedPair& a, const VoicedPair& b) {
        return a.base != b.base ? a.base < b.base : a.mark < b.mark;
      });
  return found != end && found->base == base && found->mark == mark ? found->combined : 0;
}

}  // namespace

bool foldChanges(std::u16string_view text) {
  for (const char16_t c : text) {
    if (foldUnit(c) != c) return true;
  }
  return false;
}

// text must not view out's own buffer, which is cleared before text is read.
void foldKanaInto(std::u16string_view text, std::u16string& out) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t folded = foldUnit(text[i]);
    // The base is matched folded, the mark unfolded: half-width ｶ becomes カ, and U+FF9E after it
    // makes ガ, using up both units.
    if (i + 1 < text.size() && isHalfWidthMark(text[i + 1])) {
      const char16_t one = combined(folded, text[i + 1]);
      if (one != 0) {
        out += one;
        ++i;
        continue;
      }
    }
    out += folded;
  }
}

std::u16string foldKana(std::u16string_view text) {
  std::u16string out;
  foldKanaInto(text, out);
  return out;
}
