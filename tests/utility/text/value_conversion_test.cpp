#include "utility/text/value_conversion.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace tansy {
namespace {

TEST(ValueConversionTest, IntegersToText) {
  EXPECT_EQ(intToText(0, 10), u"0");
  EXPECT_EQ(intToText(-1, 10), u"-1");
  EXPECT_EQ(intToText(-2147483647 - 1, 10), u"-2147483648");
  EXPECT_EQ(intToText(2147483647, 10), u"2147483647");
  // Only radix 10 writes a sign; elsewhere the bits are written.
  EXPECT_EQ(intToText(-1, 16), u"ffffffff");
  EXPECT_EQ(intToText(255, 16), u"ff");
  EXPECT_EQ(intToText(5, 2), u"101");
  EXPECT_EQ(uintToText(4294967295u, 10), u"4294967295");
  EXPECT_EQ(uintToText(0xABCDEFu, 16), u"abcdef");
  EXPECT_EQ(uintToText(35, 36), u"z");
  EXPECT_THROW(intToText(1, 1), std::invalid_argument);
  EXPECT_THROW(uintToText(1, 37), std::invalid_argument);
  EXPECT_EQ(decimalText(0), u"0");
  EXPECT_EQ(decimalText(18446744073709551615u), u"18446744073709551615");
}

TEST(ValueConversionTest, TextToInt) {
  const struct {
    const char16_t* text;
    int radix;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {u"", 10, true, 0},
      {u"   ", 10, true, 0},
      {u"12 ", 10, true, 12},
      {u"  -12\t", 10, true, -12},
      {u"+7", 10, true, 7},
      {u"12a", 10, false, 99},
      {u"a12", 10, false, 99},
      {u"-", 10, false, 99},
      {u"1 2", 10, false, 99},
      {u"ff", 16, true, 255},
      {u"0x1F", 16, true, 31},
      {u"-2147483648", 10, true, -2147483647 - 1},
      // Clamped as wcstol clamps.
      {u"99999999999", 10, true, 2147483647},
  };
  for (const auto& c : cases) {
    std::int32_t value = 99;
    EXPECT_EQ(textToInt(c.text, c.radix, value), c.ok) << test_support::toUtf8(c.text);
    EXPECT_EQ(value, c.value);
  }
}

TEST(ValueConversionTest, TextToUint) {
  const struct {
    const char16_t* text;
    bool ok;
    std::uint32_t value;
  } cases[] = {
      {u"", true, 0},
      {u"4294967295", true, 4294967295u},
      {u" 42 ", true, 42},
      // wcstoul negates after a minus sign.
      {u"-1", true, 4294967295u},
      {u"42x", false, 5},
  };
  for (const auto& c : cases) {
    std::uint32_t value = 5;
    EXPECT_EQ(textToUint(c.text, 10, value), c.ok);
    EXPECT_EQ(value, c.value);
  }
}

TEST(ValueConversionTest, Booleans) {
  EXPECT_EQ(boolToText(true), u"true");
  EXPECT_EQ(boolToText(false), u"false");
  const struct {
    const char16_t* text;
    bool ok;
    bool value;
  } cases[] = {
      {u"true", true, true},
      {u" \t true \r\n", true, true},
      {u"false", true, false},
      {u"\x3000"
       u"false",
       true, false},
      {u"True", false, false},
      {u"TRUE", false, false},
      {u"", false, false},
      {u"t rue", false, false},
      {u"1", false, false},
  };
  for (const auto& c : cases) {
    bool value = !c.value;
    const bool before = value;
    EXPECT_EQ(textToBool(c.text, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : before);
  }
}

TEST(ValueConversionTest, CaseMapping) {
  EXPECT_EQ(toLowerText(u"ABC xyz ÄÖ Ａ"), u"abc xyz äö ａ");
  EXPECT_EQ(toUpperText(u"abc XYZ äö ａ"), u"ABC XYZ ÄÖ Ａ");
  // Kana have no case.
  EXPECT_EQ(toLowerText(u"カナ"), u"カナ");
}

}  // namespace
}  // namespace tansy
