#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/support/thrown.h"
#include "tests/utility/system/child_program.h"
#include "tests/utility/system/win32/test_resource_ids.h"
#include "utility/exception.h"
#include "utility/system/executable_path.h"
#include "utility/system/resource_string.h"
#include "utility/system/version_info.h"

namespace tansy {
namespace {

// The test strings are the alphabet repeated to the length.
std::u16string alphabet(std::size_t n) {
  std::u16string text;
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char16_t>(u'a' + i % 26);
  return text;
}

TEST(ResourceStringTest, LoadsWholeStrings) {
  const struct {
    std::uint32_t id;
    std::size_t length;
  } cases[] = {{IDS_TEST_255, 255}, {IDS_TEST_256, 256}, {IDS_TEST_257, 257}, {IDS_TEST_512, 512}};
  for (const auto& c : cases) EXPECT_EQ(loadResourceString(c.id), alphabet(c.length)) << c.length;
  EXPECT_EQ(loadResourceString(IDS_TEST_SHORT), u"short");
  EXPECT_EQ(loadResourceString(IDS_TEST_MISSING), u"");
}

TEST(VersionInfoTest, ReadsStringsOfTheTranslation) {
  // The "/" form that the programs keep paths in.
  VersionInfo info(normalizePath(executablePath()));
  ASSERT_EQ(info.translationCount(), 1u);
  const std::u16string translation = info.translationText(0);
  EXPECT_EQ(translation, u"041104b0");
  EXPECT_EQ(info.queryString(translation, u"FileDescription"), u"Ruvo system tests");
  EXPECT_EQ(info.queryString(translation, u"FileVersion"), u"1.2.3.4");
  EXPECT_EQ(info.queryString(translation, u"Comments"), u"");
  EXPECT_EQ(info.queryString(u"040904b0", u"FileVersion"), u"");
  EXPECT_THROW(info.translationText(1), std::out_of_range);
}

TEST(VersionInfoTest, FileWithoutResourceThrows) {
  EXPECT_THROW(VersionInfo(helperProgram(u"tansy_system_test_child")), WinApiError);
  test_support::TempDir dir;
  const auto e =
      test_support::thrownBy<WinApiError>([&] { VersionInfo info(dir.file(u"missing.exe")); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->detail(), u"");
  EXPECT_EQ(e->kind(), ErrorKind::FileNotFound);
}

}  // namespace
}  // namespace tansy
