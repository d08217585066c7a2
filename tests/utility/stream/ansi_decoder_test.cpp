#include "utility/stream/ansi_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/thrown.h"
#include "tests/utility/stream/test_streams.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

namespace tansy {
namespace {

// Everything the decoder produces, through its window.
std::u16string decodeAll(const std::string& bytes) {
  MemoryInputStream source(bytes, false);
  AnsiDecoder decoder(source);
  LookaheadReader::Window w = decoder.window();
  for (;;) {
    const std::size_t before = w.size;
    w = decoder.extendWindow(w.size + 2048);
    if (w.size == before) break;
  }
  std::u16string text(w.size / 2, u'\0');
  std::memcpy(&text[0], w.data, text.size() * 2);
  return text;
}

TEST(AnsiDecoderTest, DecodesEveryLineAndTheLastWithoutLineEnd) {
  const struct {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\x82\xA0\x8A\xBF\r\n\xB1x", u"あ漢\r\nｱx"},
      {"a\rb\rc", u"a\rb\rc"},
      {"a\nb\r\x82\xA0", u"a\nb\rあ"},
      {"\n\n\r", u"\n\n\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.text) << c.bytes;
}

// The decoder reads 65536-byte pieces; a character whose two bytes lie on
// both sides of a piece's border must still come out whole, with and without
// line ends near it.
TEST(AnsiDecoderTest, CharacterAcrossThePieceBorder) {
  for (const char* head : {"", "line\n", "line\r"}) {
    std::string bytes = head;
    bytes += std::string(65535 - bytes.size(), 'a');
    bytes +=
        "\x82\xA0"
        "tail\n"
        "\x82\xA0";
    std::u16string expected(head, head + std::char_traits<char>::length(head));
    expected += std::u16string(65535 - expected.size(), u'a');
    expected += u"あtail\nあ";
    EXPECT_EQ(decodeAll(bytes), expected) << head;
  }
  // A long text of many lines and one of a single long line.
  std::string lines, text;
  std::u16string linesOut;
  for (int i = 0; i < 40000; ++i) {
    lines += "\x82\xA0\x82\xA2 12\r\n";
    linesOut += u"あい 12\r\n";
  }
  EXPECT_EQ(decodeAll(lines), linesOut);
  std::string one;
  std::u16string oneOut;
  for (int i = 0; i < 100000; ++i) {
    one += "\x8A\xBF";
    oneOut += u"漢";
  }
  EXPECT_EQ(decodeAll(one), oneOut);
}

TEST(AnsiDecoderTest, InvalidBytesAreBadFormat) {
  for (const std::string& bytes :
       {std::string("ab\x82"), std::string("ab\x82\nc"), std::string(70000, 'a') + "\n\x82"}) {
    const auto e = test_support::thrownBy<Exception>([&] { decodeAll(bytes); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ErrorKind::BadFormat);
    EXPECT_EQ(e->detail(), u"");
  }
}

TEST(AnsiDecoderTest, ReadSkipAndPeekDeliverUnits) {
  MemoryInputStream source("\x82\xA0xyz");
  AnsiDecoder decoder(source);
  EXPECT_EQ(decoder.available(), InputStream::unknownSize);
  char16_t unit;
  decoder.readExact(&unit, 2);
  EXPECT_EQ(unit, u'あ');
  decoder.skip(2);
  LookaheadReader::Window w = decoder.peek(6);
  ASSERT_EQ(w.size, 4u);
  EXPECT_EQ(test_support::unitBytes(std::u16string(u"yz\0", 3)),
            std::string(reinterpret_cast<const char*>(w.data), 6));
  EXPECT_EQ(decoder.available(), 4u);
}

}  // namespace
}  // namespace tansy
