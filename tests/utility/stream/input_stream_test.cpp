#include "utility/stream/input_stream.h"

#include <gtest/gtest.h>

#include "tests/support/thrown.h"
#include "tests/utility/stream/test_streams.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

namespace tansy {
namespace {

using test_support::CountingInputStream;

TEST(InputStreamTest, ReadExactPastTheEndThrowsAndSetsTheEndFlag) {
  MemoryInputStream in("abc");
  char buffer[4];
  {
    const auto e = test_support::thrownBy<Exception>([&] { in.readExact(buffer, 4); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ErrorKind::Other);
    EXPECT_EQ(e->message(), u"ストリームが終端に達しました。");
  }
  EXPECT_TRUE(in.isEnd());
}

TEST(InputStreamTest, SkipReadsWhole256ByteBlocksThenTheRest) {
  CountingInputStream in(std::string(1000, 'x'));
  in.skip(600);
  EXPECT_EQ(in.reads, (std::vector<std::size_t>{256, 256, 88}));
  EXPECT_FALSE(in.isEnd());
}

TEST(InputStreamTest, SkipStopsAtTheEndSkipExactThrows) {
  CountingInputStream quiet(std::string(300, 'x'));
  quiet.skip(600);
  EXPECT_EQ(quiet.reads, (std::vector<std::size_t>{256, 256}));
  EXPECT_TRUE(quiet.isEnd());

  CountingInputStream strict(std::string(300, 'x'));
  EXPECT_THROW(strict.skipExact(600), Exception);
  CountingInputStream exact(std::string(512, 'x'));
  EXPECT_NO_THROW(exact.skipExact(512));
}

TEST(InputStreamTest, ReadUpToStopsAtAvailable) {
  MemoryInputStream in("abcdef");
  char buffer[16];
  EXPECT_EQ(in.readUpTo(buffer, 4), 4u);
  EXPECT_EQ(in.readUpTo(buffer, 16), 2u);
  EXPECT_FALSE(in.isEnd());  // it asked only for what was there
}

}  // namespace
}  // namespace tansy
