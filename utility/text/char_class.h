// Case mapping, case-insensitive comparison and classification of single
// UTF-16 code units, the same in both builds (no dependence on the C
// runtime's locale tables).
#ifndef TANSY_UTILITY_TEXT_CHAR_CLASS_H
#define TANSY_UTILITY_TEXT_CHAR_CLASS_H

#include <string>
#include <string_view>

namespace tansy {

// Unicode simple case mapping within the BMP; a unit without a one-unit
// mapping (surrogates included) maps to itself.
char16_t toLowerUnit(char16_t c);
char16_t toUpperUnit(char16_t c);

// Kana and kanji are letters (isAlphaUnit) but neither upper nor lower.
bool isUpperUnit(char16_t c);
bool isLowerUnit(char16_t c);
bool isDigitUnit(char16_t c);  // decimal digits
bool isAlphaUnit(char16_t c);
bool isSpaceUnit(char16_t c);  // white space as the C runtime's iswspace

// Case-insensitive three-way comparison that folds to lower case unit by
// unit (with upper-folding "a_b" and "aab" would swap places): <0, 0, >0.
int compareNoCase(std::u16string_view a, std::u16string_view b);

// A copy with every unit mapped by toLowerUnit / toUpperUnit.
std::u16string toLowerCopy(std::u16string_view text);
std::u16string toUpperCopy(std::u16string_view text);

}  // namespace tansy

#endif
