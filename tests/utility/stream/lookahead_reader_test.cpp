#include "utility/stream/lookahead_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/thrown.h"
#include "tests/utility/stream/test_streams.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

namespace tansy {
namespace {

std::string text(LookaheadReader::Window w) {
  return std::string(reinterpret_cast<const char*>(w.data), w.size);
}

std::string pattern(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>('a' + i * 7 % 26);
  return bytes;
}

TEST(LookaheadReaderTest, WindowExtendsConsumesAndEndsShort) {
  MemoryInputStream source(pattern(5000), false);
  LookaheadReader reader(source);
  EXPECT_EQ(reader.window().size, 0u);
  EXPECT_EQ(text(reader.extendWindow(10)).substr(0, 10), pattern(10));
  reader.consume(3);
  // Far past the first buffer: consumed bytes move out, the buffer grows.
  EXPECT_EQ(text(reader.extendWindow(4000)).substr(0, 4000), pattern(4003).substr(3));
  reader.consume(4000);
  EXPECT_EQ(text(reader.extendWindow(10000)), pattern(5000).substr(4003));
  reader.consume(10000);
  EXPECT_EQ(reader.extendWindow(1).size, 0u);
}

TEST(LookaheadReaderTest, PeekPadsPastTheEndWithZeros) {
  MemoryInputStream source("ab");
  LookaheadReader reader(source);
  LookaheadReader::Window w = reader.peek(4);
  ASSERT_EQ(w.size, 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.data), 4), std::string("ab\0\0", 4));
  EXPECT_EQ(text(reader.peek(1)), "a");  // nothing consumed
  EXPECT_EQ(text(reader.peekExact(2)), "ab");
  const auto e = test_support::thrownBy<Exception>([&] { reader.peekExact(3); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message(), u"ストリームが終端に達しました。");
}

TEST(LookaheadReaderTest, UnreadPutsBytesBackInFront) {
  MemoryInputStream source(pattern(3000));
  LookaheadReader reader(source);
  char buffer[2000];
  ASSERT_EQ(reader.read(buffer, 5), 5u);
  reader.unread(buffer, 5);  // fits into the consumed part
  reader.unread("XY", 2);    // does not: the window moves
  std::string front(1500, 'U');
  reader.unread(front.data(), front.size());  // larger than the buffer
  EXPECT_EQ(reader.read(buffer, 2000), 2000u);
  EXPECT_EQ(std::string(buffer, 2000), (front + "XY" + pattern(3000)).substr(0, 2000));
  // Bytes taken from the window itself.
  LookaheadReader::Window w = reader.extendWindow(4);
  const std::string next = text(w).substr(0, 4);
  reader.consume(4);
  reader.unread(w.data, 4);
  EXPECT_EQ(text(reader.peek(4)), next);
}

TEST(LookaheadReaderTest, ReadSkipAndAvailableGoThroughTheBuffer) {
  MemoryInputStream source(pattern(10000));
  LookaheadReader reader(source);
  reader.extendWindow(100);
  EXPECT_EQ(reader.available(), 10000u);
  reader.skip(50);
  std::string buffer(6000, '\0');
  EXPECT_EQ(reader.read(&buffer[0], buffer.size()), 6000u);
  EXPECT_EQ(buffer, pattern(10000).substr(50, 6000));
  EXPECT_EQ(reader.available(), 3950u);
  reader.skip(3900);
  EXPECT_EQ(reader.read(&buffer[0], 100), 50u);
  EXPECT_TRUE(reader.isEnd());
  reader.skip(10);  // silently nothing
  EXPECT_EQ(reader.available(), 0u);

  MemoryInputStream pipe("abc", false);
  LookaheadReader unknown(pipe);
  EXPECT_EQ(unknown.available(), InputStream::unknownSize);
  char four[4];
  EXPECT_THROW(unknown.readExact(four, 4), Exception);
}

// A scanner that extends by the window's length plus 2048 must read its
// source in ever larger pieces, never 2048 bytes at a time.
TEST(LookaheadReaderTest, GrowsGeometricallyForALongToken) {
  test_support::CountingInputStream source(std::string(4 << 20, 'x'));
  LookaheadReader reader(source);
  LookaheadReader::Window w = reader.window();
  for (;;) {
    const std::size_t before = w.size;
    w = reader.extendWindow(w.size + 2048);
    if (w.size == before) break;
  }
  EXPECT_EQ(w.size, std::size_t{4} << 20);
  EXPECT_LT(source.reads.size(), 40u);
}

}  // namespace
}  // namespace tansy
