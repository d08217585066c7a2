#include "utility/stream/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/utility/stream/test_streams.h"
#include "utility/stream/ansi_decoder.h"
#include "utility/stream/lookahead_reader.h"
#include "utility/stream/memory_stream.h"

namespace tansy {
namespace {

std::vector<std::u16string> readLines(const std::string& bytes, LineEnd mode,
                                      LineEnd* decided = nullptr) {
  MemoryInputStream source(bytes, false);
  AnsiDecoder decoder(source);
  LineReader reader(decoder, mode);
  std::vector<std::u16string> lines;
  while (!reader.isEnd()) lines.push_back(reader.readLine());
  if (decided) *decided = reader.mode();
  return lines;
}

using Lines = std::vector<std::u16string>;

TEST(LineReaderTest, ModesSplitAtTheirLineEnds) {
  const struct {
    std::string bytes;
    LineEnd mode;
    Lines lines;
  } cases[] = {
      {"a\r\nb\r\n", LineEnd::CrLf, {u"a", u"b", u""}},
      {"a\nb\r\nc", LineEnd::CrLf, {u"a\nb", u"c"}},  // LF alone is no line end
      {"a\r\r\nb", LineEnd::CrLf, {u"a\r", u"b"}},
      {"\nb\r\n", LineEnd::CrLf, {u"\nb", u""}},
      {"a\nb\r\nc", LineEnd::Lf, {u"a", u"b\r", u"c"}},
      {"a\rb\r\nc", LineEnd::Cr, {u"a", u"b", u"\nc"}},
      {"", LineEnd::Lf, {u""}},
      {"\x82\xA0\x82\xA2\n\x8A\xBF", LineEnd::Lf, {u"あい", u"漢"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readLines(c.bytes, c.mode), c.lines) << c.bytes;
  }
}

TEST(LineReaderTest, DetectTakesTheFirstLineEnd) {
  const struct {
    std::string bytes;
    Lines lines;
    LineEnd decided;
  } cases[] = {
      {"a\r\nb\r\n", {u"a", u"b", u""}, LineEnd::CrLf},
      {"a\rb\r", {u"a", u"b", u""}, LineEnd::Cr},
      {"a\nb\n", {u"a", u"b", u""}, LineEnd::Lf},
      {"a\r\nb\nc\r\nd", {u"a", u"b\nc", u"d"}, LineEnd::CrLf},
      {"a\rb\nc\r", {u"a", u"b\nc", u""}, LineEnd::Cr},
      {"a\nb\rc\n", {u"a", u"b\rc", u""}, LineEnd::Lf},
      {"ab\r", {u"ab", u""}, LineEnd::Cr},  // a CR at the very end
      {"ab", {u"ab"}, LineEnd::Detect},
  };
  for (const auto& c : cases) {
    LineEnd decided = LineEnd::Detect;
    EXPECT_EQ(readLines(c.bytes, LineEnd::Detect, &decided), c.lines) << c.bytes;
    EXPECT_EQ(decided, c.decided) << c.bytes;
  }
}

// A CR right at the end of the window must wait for the next unit before
// the mode is decided.
TEST(LineReaderTest, DetectLooksPastTheWindowAfterCr) {
  for (std::size_t length : {1021u, 1022u, 1023u, 2047u, 2048u, 65535u}) {
    std::string bytes(length, 'x');
    bytes += "\r\ny\r\n";
    EXPECT_EQ(readLines(bytes, LineEnd::Detect), (Lines{std::u16string(length, u'x'), u"y", u""}))
        << length;
  }
}

TEST(LineReaderTest, HugeLineReadsWhole) {
  std::string bytes(6 << 20, 'q');
  bytes += "\r\n";
  bytes += std::string(3 << 20, 'r');
  for (LineEnd mode : {LineEnd::CrLf, LineEnd::Detect}) {
    const Lines lines = readLines(bytes, mode);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::u16string(6 << 20, u'q'));
    EXPECT_EQ(lines[1], std::u16string(3 << 20, u'r'));
  }
}

// The line reader also reads UTF-16LE bytes taken as they are.
TEST(LineReaderTest, ReadsPlainUtf16Units) {
  MemoryInputStream source(test_support::unitBytes(u"\x0A0D\x0D0A\r\nsecond"));
  LookaheadReader units(source);
  LineReader reader(units, LineEnd::Detect);
  EXPECT_EQ(reader.readLine(), u"\x0A0D\x0D0A");
  EXPECT_EQ(reader.readLine(), u"second");
  EXPECT_TRUE(reader.isEnd());
}

}  // namespace
}  // namespace tansy
