#include "utility/shell/global_memory_stream.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include "utility/shell/internet_shortcut.h"

namespace tansy {
namespace {

// The first n bytes of a block, which the test then frees.
std::string takeBlock(void* block, std::size_t n) {
  EXPECT_GE(GlobalSize(block), n);
  const char* data = static_cast<const char*>(GlobalLock(block));
  std::string bytes(data, n);
  GlobalUnlock(block);
  GlobalFree(block);
  return bytes;
}

TEST(GlobalMemoryStreamTest, GrowsAndHandsOverItsBlock) {
  std::string expected;
  for (int i = 0; i < 5000; ++i) expected += static_cast<char>('a' + i % 26);
  GlobalMemoryStream stream;
  for (std::size_t at = 0; at < expected.size(); at += 700) {
    stream.write(expected.data() + at, std::min<std::size_t>(700, expected.size() - at));
  }
  ASSERT_EQ(stream.size(), expected.size());
  EXPECT_EQ(takeBlock(stream.release(), expected.size()), expected);

  // A new, empty block follows.
  EXPECT_EQ(stream.size(), 0u);
  stream.write("xy", 2);
  EXPECT_EQ(takeBlock(stream.release(), 2), "xy");
}

// A write the block cannot grow for reports the library's out-of-memory
// text and leaves what was written.
TEST(GlobalMemoryStreamTest, WriteBeyondMemoryIsBadAllocation) {
  GlobalMemoryStream stream;
  stream.write("ab", 2);
  try {
    stream.write("x", std::numeric_limits<std::size_t>::max());
    FAIL() << "no exception";
  } catch (const std::bad_alloc& e) {
    EXPECT_STREQ(e.what(), "bad allocation");
  }
  EXPECT_EQ(stream.size(), 2u);
  EXPECT_EQ(takeBlock(stream.release(), 2), "ab");
}

TEST(GlobalMemoryStreamTest, InternetShortcutText) {
  const std::u16string expected =
      u"[DEFAULT]\nBASEURL = \"http://a/ b\"\n\n[InternetShortcut]\nURL = \"http://a/ b\"\n\n";
  const std::string bytes = takeBlock(makeInternetShortcut(u"http://a/\nb"), expected.size() * 2);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), expected.size()),
            expected);
}

}  // namespace
}  // namespace tansy
