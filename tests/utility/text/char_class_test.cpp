#include "utility/text/char_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct CaseRow {
  char16_t unit;
  char16_t lower;
  char16_t upper;
};

TEST(CharClass, MapsCaseUnitByUnit) {
  const CaseRow rows[] = {
      {u'A', u'a', u'A'},
      {u'z', u'z', u'Z'},
      {u'_', u'_', u'_'},
      {u'@', u'@', u'@'},  // neighbours of the ASCII letters
      {u'[', u'[', u'['},
      {u'`', u'`', u'`'},
      {u'\x00C0', u'\x00E0', u'\x00C0'},
      {u'\x00FF', u'\x00FF', u'\x0178'},
      {u'\x00D7', u'\x00D7', u'\x00D7'},  // multiplication sign between the letters
      {u'\x00DF', u'\x00DF', u'\x00DF'},  // sharp s: upper case "SS" is two units
      {u'\x0130', u'i', u'\x0130'},       // simple lower case of dotted capital I
      {u'\x0131', u'\x0131', u'I'},
      {u'\x01C5', u'\x01C6', u'\x01C4'},  // title-case digraph
      {u'\x1F80', u'\x1F80', u'\x1F88'},  // simple upper case is the title-case letter
      {u'\x0391', u'\x03B1', u'\x0391'},
      {u'\x0436', u'\x0436', u'\x0416'},
      {u'\x2160', u'\x2170', u'\x2160'},  // Roman numerals
      {u'\x24B6', u'\x24D0', u'\x24B6'},  // circled letters
      {u'\xFF21', u'\xFF41', u'\xFF21'},
      {u'\xFF5A', u'\xFF5A', u'\xFF3A'},  // full-width
      {u'\x3042', u'\x3042', u'\x3042'},
      {u'\x30A2', u'\x30A2', u'\x30A2'},  // kana
      {u'\x6F22', u'\x6F22', u'\x6F22'},  // kanji
      {u'\xD801', u'\xD801', u'\xD801'},
      {u'\xDC00', u'\xDC00', u'\xDC00'},  // surrogates
      {u'\xFFFF', u'\xFFFF', u'\xFFFF'},
      {u'\0', u'\0', u'\0'},
  };
  for (const CaseRow& r : rows) {
    EXPECT_EQ(tansy::toLowerUnit(r.unit), r.lower) << std::hex << int(r.unit);
    EXPECT_EQ(tansy::toUpperUnit(r.unit), r.upper) << std::hex << int(r.unit);
  }
  EXPECT_EQ(tansy::toLowerCopy(u"C:/Program Files/\xFF21\x65E5"), u"c:/program files/\xFF41\x65E5");
  EXPECT_EQ(tansy::toUpperCopy(u"abc-\x00E9\x3042"), u"ABC-\x00C9\x3042");
}

struct CompareRow {
  std::u16string a;
  std::u16string b;
  int sign;
};

int sign(int v) { return (v > 0) - (v < 0); }

TEST(CharClass, ComparesFoldingToLowerCase) {
  const CompareRow rows[] = {
      {u"", u"", 0},
      {u"abc", u"ABC", 0},
      {u"Abc", u"abd", -1},
      {u"ab", u"abc", -1},  // a prefix comes first
      {u"ABC", u"ab", 1},
      {u"a_b", u"aab", -1},  // '_' (0x5F) is below 'a', but above 'A'
      {u"A_B", u"AAB", -1},
      {u"\xFF21", u"\xFF41", 0},  // full-width letters fold too
      {u"\x00C9t\x00E9", u"\x00E9T\x00C9", 0},
      {u"\xFF41", u"\x65E5", 1},  // unsigned units: U+FF41 above U+65E5
      {u"z", u"\xFF41", -1},
      {u"\x0130", u"i", 0},
  };
  for (const CompareRow& r : rows) {
    EXPECT_EQ(sign(tansy::compareNoCase(r.a, r.b)), r.sign) << testing::PrintToString(r.a);
    EXPECT_EQ(sign(tansy::compareNoCase(r.b, r.a)), -r.sign) << testing::PrintToString(r.a);
  }

  // Sorting with it puts "a_b" before "aab" whatever the case of the letters.
  std::vector<std::u16string> words{u"AAB", u"a_b", u"Ab", u"a"};
  std::sort(words.begin(), words.end(), [](const std::u16string& x, const std::u16string& y) {
    return tansy::compareNoCase(x, y) < 0;
  });
  EXPECT_EQ(words, (std::vector<std::u16string>{u"a", u"a_b", u"AAB", u"Ab"}));
}

enum Class { U = 1, L = 2, D = 4, A = 8, S = 16 };

struct ClassRow {
  char16_t unit;
  int classes;
};

TEST(CharClass, Classifies) {
  const ClassRow rows[] = {
      {u'A', U | A},
      {u'z', L | A},
      {u'0', D},
      {u'9', D},
      {u'_', 0},
      {u'\0', 0},
      {u'\x7F', 0},
      {u'\t', S},
      {u'\n', S},
      {u'\r', S},
      {u'\v', S},
      {u'\f', S},
      {u' ', S},
      {u'\x001F', 0},
      {u'\x0085', 0},
      {u'\x00A0', S},
      {u'\x3000', S},
      {u'\x2028', S},
      {u'\x200B', 0},
      {u'\xFEFF', 0},
      {u'\x00E9', L | A},
      {u'\x00C9', U | A},
      {u'\x01C5', U | L | A},  // title case counts as both
      {u'\x0661', D},
      {u'\xFF10', D},
      {u'\xFF19', D},
      {u'\x00B2', 0},
      {u'\xFF21', U | A},
      {u'\xFF41', L | A},
      {u'\x3042', A},
      {u'\x30A2', A},
      {u'\xFF71', A},
      {u'\x30FC', A},
      {u'\x3005', A},
      {u'\x65E5', A},
      {u'\x3007', A},  // 〇 is a letter number
      {u'\x2160', A},
      {u'\x3001', 0},
      {u'\x30FB', 0},  // Ⅰ 、 ・
      {u'\xE000', 0},
      {u'\xD800', 0},
      {u'\xFFFF', 0},
  };
  for (const ClassRow& r : rows) {
    const int got = (tansy::isUpperUnit(r.unit) ? U : 0) | (tansy::isLowerUnit(r.unit) ? L : 0) |
                    (tansy::isDigitUnit(r.unit) ? D : 0) | (tansy::isAlphaUnit(r.unit) ? A : 0) |
                    (tansy::isSpaceUnit(r.unit) ? S : 0);
    EXPECT_EQ(got, r.classes) << std::hex << int(r.unit);
  }
}

}  // namespace
