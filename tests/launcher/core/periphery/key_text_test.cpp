// Key texts: the named codes, the apostrophe form of letters and digits, the
// hexadecimal rest, and the modifier prefix.
#include <gtest/gtest.h>

#include <string>

#include "launcher/core/periphery/key_text.h"

namespace {

KeyStroke stroke(std::uint32_t code, bool ctrl = false, bool alt = false, bool shift = false,
                 bool win = false) {
  KeyStroke key;
  key.keyCode = code;
  key.modCtrl = ctrl;
  key.modAlt = alt;
  key.modShift = shift;
  key.modWin = win;
  return key;
}

TEST(KeyTextTest, NamesOfTheNamedCodes) {
  EXPECT_EQ(namedKeyCount(), 156u);
  const struct {
    std::uint32_t code;
    std::u16string name;
  } cases[] = {
      {0x01, u"Lbutton"},     {0x08, u"Back"},    {0x0D, u"Return"},    {0x10, u"Shift"},
      {0x12, u"Menu"},        {0x1B, u"Escape"},  {0x20, u"Space"},     {0x2E, u"Delete"},
      {0x5F, u"Sleep"},       {0x60, u"Numpad0"}, {0x69, u"Numpad9"},   {0x6F, u"Divide"},
      {0x70, u"F1"},          {0x79, u"F10"},     {0x87, u"F24"},       {0x96, u"Oem_fj_roya"},
      {0xB7, u"Launch_app2"}, {0xBA, u"Oem_1"},   {0xDF, u"Oem_8"},     {0xE5, u"Processkey"},
      {0xF0, u"Oem_attn"},    {0xFD, u"Pa1"},     {0xFE, u"Oem_clear"},
  };
  for (const auto& c : cases) EXPECT_EQ(keyName(c.code), c.name) << std::hex << c.code;
}

TEST(KeyTextTest, LettersAndDigitsBetweenApostrophesTheRestInHex) {
  const struct {
    std::uint32_t code;
    std::u16string name;
  } cases[] = {
      {0x30, u"'0'"},
      {0x39, u"'9'"},
      {0x41, u"'A'"},
      {0x5A, u"'Z'"},
      // Unnamed bytes that are half-width katakana in the code page.
      {0xB8, u"'ｸ'"},
      {0xB9, u"'ｹ'"},
      {0xC1, u"'ﾁ'"},
      {0xDA, u"'ﾚ'"},
      {0x00, u"0x0"},
      {0x07, u"0x7"},
      {0x0A, u"0xA"},
      {0x3A, u"0x3A"},
      {0x40, u"0x40"},
      {0x5E, u"0x5E"},
      {0x88, u"0x88"},
      {0x97, u"0x97"},
      {0xE0, u"0xE0"},
      {0xE8, u"0xE8"},
      {0xFF, u"0xFF"},
      {0x100, u"0x100"},
      {0xFFFFFFFF, u"0xFFFFFFFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(keyName(c.code), c.name) << std::hex << c.code;
}

TEST(KeyTextTest, LetterOrDigitBytesAreAsciiAndHalfWidthKatakana) {
  for (std::uint32_t code = 0; code <= 0x1FF; ++code) {
    const bool expected = (code >= 0x30 && code <= 0x39) || (code >= 0x41 && code <= 0x5A) ||
                          (code >= 0x61 && code <= 0x7A) || (code >= 0xA6 && code <= 0xDF);
    EXPECT_EQ(isJapaneseLetterOrDigitByte(code), expected) << std::hex << code;
  }
}

TEST(KeyTextTest, ModifiersInTheirOrderBeforeTheName) {
  EXPECT_EQ(keyText(stroke(0x53, true, false, true)), u"Ctrl + Shift + 'S'");
  EXPECT_EQ(keyText(stroke(0x2E, true, true)), u"Ctrl + Alt + Delete");
  EXPECT_EQ(keyText(stroke(0x12, false, true)), u"Alt + Menu");
  EXPECT_EQ(keyText(stroke(0x41, true, true, true, true)), u"Ctrl + Alt + Shift + Win + 'A'");
  EXPECT_EQ(keyText(stroke(0x0D, false, false, false, true)), u"Win + Return");
  EXPECT_EQ(keyText(stroke(0)), u"0x0");
}

}  // namespace
