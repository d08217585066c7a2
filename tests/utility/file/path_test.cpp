#include "utility/file/path.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace tansy {
namespace {

using test_support::toUtf8;

TEST(PathTest, SplitsAtTheLastSlash) {
  const struct {
    const char16_t* path;
    const char16_t* directory;
    const char16_t* name;
  } cases[] = {
      {u"a/b/c", u"a/b", u"c"}, {u"abc", u"", u"abc"}, {u"/abc", u"", u"abc"},
      {u"C:/x/", u"C:/x", u""}, {u"", u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(directoryPart(c.path), c.directory) << toUtf8(c.path);
    EXPECT_EQ(namePart(c.path), c.name) << toUtf8(c.path);
  }
}

TEST(PathTest, JoinKeepsEmptyParts) {
  EXPECT_EQ(joinPath(u"", u"x"), u"/x");
  EXPECT_EQ(joinPath(u"a", u""), u"a/");
  EXPECT_EQ(joinPath(u"", u""), u"");
  EXPECT_EQ(joinPath(u"C:/a", u"b"), u"C:/a/b");
}

TEST(PathTest, NormalizeTurnsBackslashesAndDropsOneTrailingSeparator) {
  EXPECT_EQ(normalizePath(u"C:\\Users\\me\\"), u"C:/Users/me");
  EXPECT_EQ(normalizePath(u"a/b//"), u"a/b/");
  EXPECT_EQ(normalizePath(u"a/b"), u"a/b");
  EXPECT_EQ(normalizePath(u""), u"");
  EXPECT_EQ(backslashPath(u"C:/a/b"), u"C:\\a\\b");
}

TEST(PathTest, RecursiveDeleteStartsOnlyBelowARoot) {
  const struct {
    const char16_t* path;
    bool posix;
    bool windows;
  } cases[] = {
      {u"", false, false},
      {u"relative/x", false, false},
      {u"/", false, false},
      {u"//", false, false},
      {u"/tmp/x", true, false},
      {u"C:", false, false},
      {u"C:x", false, false},
      {u"C:/", false, false},
      {u"C:\\", false, false},
      {u"C:/x", false, true},
      {u"c:\\x\\y", false, true},
      {u"//server/share", true, false},
      {u"//server/share/", true, false},
      {u"//server/share/x", true, true},
      {u"\\\\server\\share\\x", true, true},
      {u"///x/y", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isDeletablePosixPath(c.path), c.posix) << toUtf8(c.path);
    EXPECT_EQ(isDeletableWindowsPath(c.path), c.windows) << toUtf8(c.path);
  }
}

}  // namespace
}  // namespace tansy
