// The text writers: AnsiEncoder (CP932), TextWriter and Utf16Writer, and the byte
// order mark on the reading side.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/thrown.h"
#include "tests/utility/stream/test_streams.h"
#include "utility/exception.h"
#include "utility/stream/ansi_encoder.h"
#include "utility/stream/lookahead_reader.h"
#include "utility/stream/memory_stream.h"
#include "utility/stream/text_writer.h"
#include "utility/stream/utf16_stream.h"

namespace tansy {
namespace {

using test_support::FailingOutputStream;
using test_support::unitBytes;

TEST(AnsiEncoderTest, EncodesThroughItsBufferAndFlushesAtTheEnd) {
  MemoryOutputStream target;
  AnsiEncoder encoder(target);
  std::u16string text;
  std::string bytes;
  for (int i = 0; i < 700; ++i) {
    text += u"あa\r\n";
    bytes +=
        "\x82\xA0"
        "a\r\n";
  }
  encoder.writeText(text.substr(0, 1000));
  const std::string units = unitBytes(text.substr(1000));
  encoder.write(units.data(), 3);  // a code unit split between two writes
  encoder.write(units.data() + 3, units.size() - 3);
  EXPECT_LT(target.bytes().size(), bytes.size());  // the buffer holds the rest
  EXPECT_EQ(target.bytes(), bytes.substr(0, target.bytes().size()));
  encoder.flush();
  EXPECT_EQ(target.bytes(), bytes);
  EXPECT_EQ(target.flushCount(), 1u);
}

TEST(AnsiEncoderTest, UnconvertibleTextIsBadFormat) {
  for (const std::u16string& text :
       {std::u16string(u"a\xD800"), std::u16string(u"😀"), std::u16string(u"\x0100")}) {
    MemoryOutputStream target;
    AnsiEncoder encoder(target);
    const auto e = test_support::thrownBy<Exception>([&] { encoder.writeText(text); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ErrorKind::BadFormat);
    EXPECT_EQ(e->detail(), u"");
  }
}

TEST(Utf16WriterTest, MarkFirstThenUnitsLittleEndian) {
  MemoryOutputStream target;
  Utf16Writer writer(target);
  writer.write(u"A\x3042");
  writer.write(std::u16string(5000, u'\x1234'));
  writer.flush();
  std::string expected(
      "\xFF\xFE"
      "A\0"
      "\x42\x30",
      6);
  for (int i = 0; i < 5000; ++i) expected += "\x34\x12";
  EXPECT_EQ(target.bytes(), expected);
  EXPECT_EQ(target.flushCount(), 1u);

  MemoryOutputStream empty;
  Utf16Writer(empty).flush();
  EXPECT_EQ(empty.bytes(), "\xFF\xFE");
}

// A target that fails half-way through a save: the writers let the target's
// error through, and the bytes written before it stay a prefix of the text.
TEST(TextWriterTest, TargetFailingHalfWayThrowsTheWriteError) {
  const auto expectWriteError = [](auto write) {
    const auto e = test_support::thrownBy<WinApiError>([&] { write(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->detail(), u"ストリームへの書き込みに失敗しました。");
    EXPECT_EQ(e->errorCode(), 112u);
  };
  const std::u16string text(3000, u'あ');
  FailingOutputStream ansiTarget(2500);
  expectWriteError([&] {
    AnsiEncoder encoder(ansiTarget);
    encoder.writeText(text);
    encoder.flush();
  });
  EXPECT_EQ(ansiTarget.bytes.size(), 2500u);
  FailingOutputStream utf16Target(2500);
  expectWriteError([&] {
    Utf16Writer writer(utf16Target);
    writer.write(text);
    writer.flush();
  });
  EXPECT_EQ(utf16Target.bytes.substr(0, 4), "\xFF\xFE\x42\x30");
}

TEST(TextWriterTest, WritesUnitsAndChosenLineEnds) {
  const struct {
    TextWriter::LineEnd lineEnd;
    const char16_t* text;
  } cases[] = {{TextWriter::LineEnd::CrLf, u"a\r\nb"},
               {TextWriter::LineEnd::Lf, u"a\nb"},
               {TextWriter::LineEnd::Cr, u"a\rb"}};
  for (const auto& c : cases) {
    MemoryOutputStream bytes;
    {
      TextWriter writer(bytes, c.lineEnd);
      writer.write(u'a');
      writer.writeLineEnd();
      writer.writeZ(u"b\0ignored");
      writer.flush();
    }
    EXPECT_EQ(bytes.bytes(), std::string(reinterpret_cast<const char*>(c.text),
                                         std::char_traits<char16_t>::length(c.text) * 2));
  }
}

// Nothing reaches the stream without flush(): a destructor could not report
// a failed write, so it does not try one.
TEST(TextWriterTest, TheDestructorWritesNothing) {
  MemoryOutputStream bytes;
  { TextWriter(bytes).write(u"lost"); }
  { Utf16Writer(bytes).write(u"lost"); }
  EXPECT_EQ(bytes.bytes(), "");
}

TEST(TextWriterTest, LongTextPassesThroughTheBuffer) {
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += static_cast<char16_t>(0x3041 + i % 80);
  MemoryOutputStream bytes;
  TextWriter writer(bytes);
  writer.write(text.substr(0, 511));
  writer.write(text.substr(511));
  writer.flush();
  EXPECT_EQ(bytes.flushCount(), 1u);
  EXPECT_EQ(bytes.bytes(),
            std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
}

TEST(ByteOrderMarkTest, SkippedOnlyWhenPresent) {
  const struct {
    std::string bytes;
    std::string rest;
  } cases[] = {
      {std::string("\xFF\xFE"
                   "a\0",
                   4),
       std::string("a\0", 2)},
      {std::string("a\0b\0", 4), std::string("a\0b\0", 4)},
      {std::string("\xFE\xFF\0a", 4), std::string("\xFE\xFF\0a", 4)},
      {"\xFF\xFE", ""},
      {"\xFF", "\xFF"},
      {"", ""},
  };
  for (const auto& c : cases) {
    MemoryInputStream source(c.bytes);
    LookaheadReader reader(source);
    skipByteOrderMark(reader);
    std::string rest(16, '\0');
    rest.resize(reader.read(&rest[0], rest.size()));
    EXPECT_EQ(rest, c.rest);
  }
}

}  // namespace
}  // namespace tansy
