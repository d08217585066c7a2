#include "utility/text/number_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Expected {
  std::uint32_t bits;
  std::size_t end;
  bool overflow;
};

struct ParseRow {
  std::u16string text;
  int radix;
  Expected asSigned;
  Expected asUnsigned;
};

TEST(NumberParse, FollowsTheRuntimeRules) {
  const ParseRow rows[] = {
      {u"", 10, {0, 0, false}, {0, 0, false}},
      {u"   ", 10, {0, 0, false}, {0, 0, false}},
      {u"12 ", 10, {12, 2, false}, {12, 2, false}},
      {u"12a", 10, {12, 2, false}, {12, 2, false}},
      {u" \t\n+7", 10, {7, 5, false}, {7, 5, false}},
      {u"\x3000-12", 10, {0xFFFFFFF4, 4, false}, {0xFFFFFFF4, 4, false}},  // ideographic space
      {u"-1", 10, {0xFFFFFFFF, 2, false}, {0xFFFFFFFF, 2, false}},         // unsigned negates
      {u"- 1", 10, {0, 0, false}, {0, 0, false}},
      {u"+-1", 10, {0, 0, false}, {0, 0, false}},
      {u"2147483647", 10, {0x7FFFFFFF, 10, false}, {0x7FFFFFFF, 10, false}},
      {u"2147483648", 10, {0x7FFFFFFF, 10, true}, {0x80000000, 10, false}},
      {u"-2147483648", 10, {0x80000000, 11, false}, {0x80000000, 11, false}},
      {u"-2147483649", 10, {0x80000000, 11, true}, {0x7FFFFFFF, 11, false}},
      {u"4294967295", 10, {0x7FFFFFFF, 10, true}, {0xFFFFFFFF, 10, false}},
      {u"4294967296", 10, {0x7FFFFFFF, 10, true}, {0xFFFFFFFF, 10, true}},
      {u"-4294967296", 10, {0x80000000, 11, true}, {0xFFFFFFFF, 11, true}},
      {u"99999999999999999999x",
       10,
       {0x7FFFFFFF, 20, true},
       {0xFFFFFFFF, 20, true}},  // reads all digits
      {u"0x1F", 16, {31, 4, false}, {31, 4, false}},
      {u"-0X1f", 16, {0xFFFFFFE1, 5, false}, {0xFFFFFFE1, 5, false}},
      {u"1F", 16, {31, 2, false}, {31, 2, false}},
      {u"0x", 16, {0, 0, false}, {0, 0, false}},  // a prefix alone is no number
      {u"0xg", 16, {0, 0, false}, {0, 0, false}},
      {u"0xFFFFFFFF", 16, {0x7FFFFFFF, 10, true}, {0xFFFFFFFF, 10, false}},
      {u"0x1F", 10, {0, 1, false}, {0, 1, false}},
      {u"0x1F", 0, {31, 4, false}, {31, 4, false}},
      {u"010", 0, {8, 3, false}, {8, 3, false}},
      {u"08", 0, {0, 1, false}, {0, 1, false}},
      {u"90", 0, {90, 2, false}, {90, 2, false}},
      {u"101", 2, {5, 3, false}, {5, 3, false}},
      {u"zZ", 36, {1295, 2, false}, {1295, 2, false}},
      {u"z", 35, {0, 0, false}, {0, 0, false}},
      {u"\xFF11\xFF12", 10, {12, 2, false}, {12, 2, false}},  // full-width digits
      {u"\x0661\x0660", 10, {10, 2, false}, {10, 2, false}},  // Arabic-Indic digits
      {u"\xFF41", 36, {0, 0, false}, {0, 0, false}},          // letters only in ASCII
      {u"\x00B2", 10, {0, 0, false}, {0, 0, false}},
      {std::u16string(u"1\0"
                      u"2",
                      3),
       10,
       {1, 1, false},
       {1, 1, false}},
      {u"12", 1, {0, 0, false}, {0, 0, false}},  // no such radix
      {u"12", 37, {0, 0, false}, {0, 0, false}},
      {u"12", -1, {0, 0, false}, {0, 0, false}},
  };
  for (const ParseRow& r : rows) {
    const tansy::ParsedNumber s = tansy::parseSignedNumber(r.text, r.radix);
    EXPECT_EQ(s.bits, r.asSigned.bits) << testing::PrintToString(r.text) << " radix " << r.radix;
    EXPECT_EQ(s.end, r.asSigned.end) << testing::PrintToString(r.text) << " radix " << r.radix;
    EXPECT_EQ(s.overflow, r.asSigned.overflow)
        << testing::PrintToString(r.text) << " radix " << r.radix;
    const tansy::ParsedNumber u = tansy::parseUnsignedNumber(r.text, r.radix);
    EXPECT_EQ(u.bits, r.asUnsigned.bits) << testing::PrintToString(r.text) << " radix " << r.radix;
    EXPECT_EQ(u.end, r.asUnsigned.end) << testing::PrintToString(r.text) << " radix " << r.radix;
    EXPECT_EQ(u.overflow, r.asUnsigned.overflow)
        << testing::PrintToString(r.text) << " radix " << r.radix;
  }
}

TEST(NumberParse, SixtyFourBitsClampAtTheSignedLimits) {
  struct Row {
    std::u16string text;
    std::uint64_t bits;
    std::size_t end;
    bool overflow;
  };
  const Row rows[] = {
      {u" 4294967809", 0x100000201u, 11, false},
      {u"-1", ~std::uint64_t{0}, 2, false},
      {u"9223372036854775807", 0x7FFFFFFFFFFFFFFFu, 19, false},
      {u"9223372036854775808", 0x7FFFFFFFFFFFFFFFu, 19, true},
      {u"-9223372036854775808", 0x8000000000000000u, 20, false},
      {u"-9223372036854775809", 0x8000000000000000u, 20, true},
      {u"18446744073709551616x", 0x7FFFFFFFFFFFFFFFu, 20, true},
      {u"0x201", 0, 1, false},
      {u"\xFF15\xFF11\xFF13", 513, 3, false},
      {u"abc", 0, 0, false},
  };
  for (const Row& r : rows) {
    const tansy::ParsedNumber64 p = tansy::parseSignedNumber64(r.text, 10);
    EXPECT_EQ(p.bits, r.bits) << testing::PrintToString(r.text);
    EXPECT_EQ(p.end, r.end) << testing::PrintToString(r.text);
    EXPECT_EQ(p.overflow, r.overflow) << testing::PrintToString(r.text);
  }
}

}  // namespace
