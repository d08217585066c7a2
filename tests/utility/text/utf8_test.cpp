#include "utility/text/utf8.h"

#include <gtest/gtest.h>

namespace tansy {
namespace {

TEST(Utf8Test, RoundTripsEveryLength) {
  const std::u16string text = u"a\u00E9\u3042\U0001F600/\u30D5\u30A1\u30A4\u30EB";
  const std::string bytes = utf16ToUtf8(text);
  EXPECT_EQ(
      bytes,
      "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80/\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB");
  EXPECT_EQ(utf8ToUtf16(bytes), text);
}

TEST(Utf8Test, IllFormedBytesBecomeReplacementCharacters) {
  const struct {
    const char* bytes;
    const char16_t* text;
  } cases[] = {
      {"\x80", u"\uFFFD"},                                // lone continuation byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong "/"
      {"\xE3\x81", u"\uFFFD\uFFFD"},                      // cut short
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"a\xFFz", u"a\uFFFDz"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.bytes), c.text) << c.bytes;
}

TEST(Utf8Test, NamesRefuseNulAndLoneSurrogates) {
  std::string out;
  EXPECT_TRUE(utf16ToUtf8Name(u"dir/\u540D\u524D", out));
  EXPECT_EQ(out, "dir/\xE5\x90\x8D\xE5\x89\x8D");
  EXPECT_FALSE(utf16ToUtf8Name(std::u16string(u"a\0b", 3), out));
  EXPECT_FALSE(utf16ToUtf8Name(u"a\xD800", out));
  EXPECT_FALSE(utf16ToUtf8Name(u"\xDC00z", out));
  EXPECT_EQ(utf16ToUtf8(u"a\xD800"), "a\xEF\xBF\xBD");
}

// The exact conversions refuse what the lenient ones replace, and say where.
TEST(Utf8Test, ExactConversionsRefuseWhatTheyCannotCarry) {
  const struct {
    const char* bytes;
    std::size_t bad;
  } cases[] = {
      {"ok \xE3\x81\x82", std::string_view::npos},
      {"ab\x80", 2},            // lone continuation byte
      {"\xC0\xAF", 0},          // overlong "/"
      {"a\xE3\x81", 1},         // cut short
      {"xy\xED\xA0\x80", 2},    // an encoded surrogate
      {"\xF4\x90\x80\x80", 0},  // beyond U+10FFFF
      {"\xF0\x9F\x98\x80\xFF", 4},
  };
  for (const auto& c : cases) {
    std::u16string out;
    EXPECT_EQ(utf8ToUtf16Exact(c.bytes, out), c.bad) << c.bytes;
  }
  std::u16string text;
  const std::string_view withNul("a\0\xF0\x9F\x98\x80", 6);
  ASSERT_EQ(utf8ToUtf16Exact(withNul, text), std::string_view::npos);
  EXPECT_EQ(text, std::u16string(u"a\0\U0001F600", 4));

  std::string bytes;
  EXPECT_TRUE(utf16ToUtf8Exact(std::u16string(u"a\0\u3042", 3), bytes));
  EXPECT_EQ(bytes, std::string("a\0\xE3\x81\x82", 5));
  EXPECT_FALSE(utf16ToUtf8Exact(u"a\xD800", bytes));
  EXPECT_FALSE(utf16ToUtf8Exact(u"\xDC00z", bytes));
}

}  // namespace
}  // namespace tansy
