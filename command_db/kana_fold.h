// The folding behind the search's fifth stage: Japanese text that matches
// a keyword without the user switching the IME's character kind or width.
// Full-width ASCII becomes ASCII, half-width katakana becomes full-width
// (with a following voiced or semi-voiced mark combined into one
// character), and hiragana becomes katakana. Nothing else changes, case
// included. The tables are generated (scripts/gen_fold_tables.py).
#ifndef RUVO_COMMAND_DB_KANA_FOLD_H
#define RUVO_COMMAND_DB_KANA_FOLD_H

#include <string>
#include <string_view>

// Whether folding can change text at all (a quick test for most keywords).
bool foldChanges(std::u16string_view text);
// The folded text; may be shorter than text (combined voiced marks).
std::u16string foldKana(std::u16string_view text);
// As foldKana, into out (cleared first), for callers that reuse a buffer.
void foldKanaInto(std::u16string_view text, std::u16string& out);

#endif
