#include "utility/text/cp932.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "utility/exception.h"

namespace {

using tansy::cp932Invalid;
using Bytes = std::vector<std::uint8_t>;

// Decodes into a buffer with guard units behind the room the contract asks
// for, so that a write past it shows.
bool decode(const Bytes& bytes, std::u16string* text) {
  std::u16string buffer(bytes.size() + 4, u'\xFFFF');
  const std::size_t n = tansy::decodeCp932(bytes.data(), bytes.size(), buffer.data());
  for (std::size_t i = bytes.size(); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], u'\xFFFF');
  if (n == cp932Invalid) return false;
  EXPECT_LE(n, bytes.size());
  *text = buffer.substr(0, n);
  return true;
}

bool encode(const std::u16string& text, Bytes* bytes) {
  Bytes buffer(text.size() * 2 + 4, 0xEE);
  const std::size_t n = tansy::encodeCp932(text.data(), text.size(), buffer.data());
  for (std::size_t i = text.size() * 2; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE);
  if (n == cp932Invalid) return false;
  EXPECT_LE(n, text.size() * 2);
  bytes->assign(buffer.begin(), buffer.begin() + n);
  return true;
}

struct DecodeCase {
  Bytes bytes;
  bool valid;
  std::u16string text;
};

TEST(Cp932, DecodesStrictly) {
  const DecodeCase cases[] = {
      {{}, true, u""},
      {{'a', 0x00, 'b'}, true, std::u16string(u"a\0b", 3)},
      {{0x5C, 0x7E}, true, u"\\~"},  // ASCII stays ASCII (no yen sign)
      {{0x80}, true, u"\x0080"},
      {{0xA1, 0xB1, 0xDF}, true, u"\xFF61\xFF71\xFF9F"},  // half-width katakana
      {{0x82, 0xA0, 0x88, 0x9F}, true, u"\x3042\x4E9C"},  // あ亜
      {{0x93, 0xFA, 0x96, 0x7B}, true, u"\x65E5\x672C"},  // 日本
      {{0x81, 0x5F, 0x81, 0x60}, true, u"\xFF3C\xFF5E"},  // full-width backslash, tilde
      {{0x87, 0x40, 0x87, 0x54}, true, u"\x2460\x2160"},  // NEC row 13: ① Ⅰ
      {{0x87, 0x90}, true, u"\x2252"},                    // NEC duplicate of 0x81E0
      {{0xED, 0x40, 0xFA, 0x5C}, true, u"\x7E8A\x7E8A"},  // NEC-selected and IBM forms
      {{0xF0, 0x40, 0xF9, 0xFC}, true, u"\xE000\xE757"},  // user-defined area
      {{'a', 0x81}, false, u""},                          // lead byte cut off at the end
      {{0x81}, false, u""},
      {{0x81, 0x20}, false, u""},  // trail byte out of range
      {{0x81, 0x7F}, false, u""},
      {{0x81, 0xFD}, false, u""},
      {{0x85, 0x40}, false, u""},  // unassigned row
      {{0x81, 0xAD}, false, u""},  // unassigned cell
      {{0xA0}, false, u""},        // single bytes Windows maps only as best fit
      {{0xFD}, false, u""},
      {{0xFF}, false, u""},
      {{'o', 'k', 0xFE}, false, u""},
  };
  for (const DecodeCase& c : cases) {
    std::u16string text;
    ASSERT_EQ(decode(c.bytes, &text), c.valid) << testing::PrintToString(c.bytes);
    if (c.valid) {
      EXPECT_EQ(text, c.text) << testing::PrintToString(c.bytes);
    }
  }
}

struct EncodeCase {
  std::u16string text;
  bool valid;
  Bytes bytes;
};

TEST(Cp932, EncodesStrictlyInWindowsPreferredForm) {
  const EncodeCase cases[] = {
      {u"", true, {}},
      {std::u16string(u"C:\\a\0", 5), true, {'C', ':', 0x5C, 'a', 0x00}},
      {u"\x65E5\x672C\xFF71", true, {0x93, 0xFA, 0x96, 0x7B, 0xB1}},
      {u"\x2252", true, {0x81, 0xE0}},                    // JIS X 0208 form before the NEC one
      {u"\x2235\xFFE2", true, {0x81, 0xE6, 0x81, 0xCA}},  // before the NEC and IBM ones
      {u"\x2160\x2460", true, {0x87, 0x54, 0x87, 0x40}},  // NEC form before the IBM one
      {u"\x2170", true, {0xFA, 0x40}},                    // small Roman numeral: IBM form only
      {u"\x7E8A", true, {0xFA, 0x5C}},                    // IBM form before the NEC-selected one
      {u"\xE000", true, {0xF0, 0x40}},
      {u"\x0080", true, {0x80}},
      {u"C:\\\x00A5", false, {}},     // yen sign: a best fit to 0x5C only
      {u"\x203E", false, {}},         // overline: best fit to 0x7E
      {u"\x00A2", false, {}},         // cent sign: best fit to U+FFE0
      {u"\x301C", false, {}},         // wave dash: best fit to U+FF5E
      {u"\x2212", false, {}},         // minus sign: best fit to U+FF0D
      {u"\xF8F0", false, {}},         // its byte 0xA0 does not decode strictly
      {u"a\xD83D\xDE00", false, {}},  // outside the BMP
      {u"\xD800", false, {}},         // lone surrogates
      {u"\xDC00", false, {}},
      {u"\xFFFF", false, {}},
  };
  for (const EncodeCase& c : cases) {
    Bytes bytes;
    ASSERT_EQ(encode(c.text, &bytes), c.valid) << testing::PrintToString(c.text);
    if (c.valid) {
      EXPECT_EQ(bytes, c.bytes) << testing::PrintToString(c.text);
    }
  }
}

// Every character that decodes encodes, and what encodes decodes back to the
// same character: the two tables agree.
TEST(Cp932, TablesAreConsistent) {
  std::size_t decodable = 0;
  for (unsigned seq = 0; seq < 0x10100; ++seq) {
    const Bytes bytes =
        seq < 0x100 ? Bytes{std::uint8_t(seq)} : Bytes{std::uint8_t(seq >> 8), std::uint8_t(seq)};
    std::u16string text;
    if (!decode(bytes, &text) || text.size() != 1) continue;
    ++decodable;
    Bytes again;
    ASSERT_TRUE(encode(text, &again)) << seq;
    std::u16string back;
    ASSERT_TRUE(decode(again, &back));
    EXPECT_EQ(back, text) << seq;
  }
  EXPECT_EQ(decodable, 9796u);

  std::size_t encodable = 0;
  for (unsigned unit = 0; unit < 0x10000; ++unit) {
    Bytes bytes;
    if (!encode(std::u16string(1, char16_t(unit)), &bytes)) continue;
    ++encodable;
    std::u16string back;
    ASSERT_TRUE(decode(bytes, &back)) << unit;
    EXPECT_EQ(back, std::u16string(1, char16_t(unit)));
  }
  EXPECT_EQ(encodable, 9398u);  // every decodable character, once each
}

TEST(Cp932, WholeStringFormsThrowBadFormat) {
  EXPECT_EQ(tansy::multibyteToWide("\x93\xFA\x96\x7B.txt"), u"\x65E5\x672C.txt");
  EXPECT_EQ(tansy::wideToMultibyte(u"\x65E5\x672C.txt"), "\x93\xFA\x96\x7B.txt");
  EXPECT_EQ(tansy::multibyteToWide(""), u"");
  for (const std::string bytes : {"abc\x81", "\xA0"}) {
    try {
      tansy::multibyteToWide(bytes);
      ADD_FAILURE() << "no exception";
    } catch (const tansy::Exception& e) {
      EXPECT_EQ(e.kind(), tansy::ErrorKind::BadFormat);
      EXPECT_EQ(e.detail(), u"");
    }
  }
  try {
    tansy::wideToMultibyte(u"C:/\x00A5/a");
    ADD_FAILURE() << "no exception";
  } catch (const tansy::Exception& e) {
    EXPECT_EQ(e.kind(), tansy::ErrorKind::BadFormat);
    EXPECT_EQ(e.detail(), u"");
  }
}

}  // namespace
