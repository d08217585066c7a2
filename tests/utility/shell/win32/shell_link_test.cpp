#include "utility/shell/shell_link.h"

#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/support/thrown.h"
#include "utility/exception.h"
#include "utility/file/path.h"
#include "utility/text/char_class.h"

namespace tansy {
namespace {

bool runsUnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

class ShellLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override { CoUninitialize(); }

  test_support::TempDir dir_;
};

TEST_F(ShellLinkTest, WrittenLinkReadsBack) {
  const std::u16string target = backslashPath(dir_.writeFile(u"target.txt", "x"));
  const std::u16string folder = backslashPath(dir_.path());
  const std::u16string file = dir_.file(u"link.lnk");
  {
    ShellLink link;
    link.setTargetPath(target);
    link.setArguments(u"/a \"b c\"");
    link.setDescription(u"説明");
    link.setWorkingDirectory(folder);
    link.setShowCommand(SW_SHOWMAXIMIZED);
    link.save(file);
  }
  // The show command is the 32-bit field at offset 0x3C of the link header.
  const std::string bytes = test_support::TempDir::readFile(file);
  ASSERT_GE(bytes.size(), 0x40u);
  EXPECT_EQ(bytes[0x3C], SW_SHOWMAXIMIZED);
  ShellLink link;
  link.load(file);
  EXPECT_EQ(compareNoCase(link.targetPath(), target), 0) << test_support::toUtf8(link.targetPath());
  EXPECT_EQ(link.arguments(), u"/a \"b c\"");
  EXPECT_EQ(link.description(), u"説明");
  EXPECT_EQ(compareNoCase(link.workingDirectory(), folder), 0);
  // Wine's shell link stores the show command but does not load it.
  if (!runsUnderWine()) {
    EXPECT_EQ(link.showCommand(), SW_SHOWMAXIMIZED);
  }
}

TEST_F(ShellLinkTest, LinkWithoutArgumentsGivesEmptyTexts) {
  const std::u16string file = dir_.file(u"plain.lnk");
  {
    ShellLink link;
    link.setTargetPath(backslashPath(dir_.writeFile(u"t.txt", "")));
    link.save(file);
  }
  ShellLink link;
  link.load(file);
  EXPECT_EQ(link.arguments(), u"");
  EXPECT_EQ(link.description(), u"");
}

TEST_F(ShellLinkTest, FailuresThrowTheirTexts) {
  ShellLink link;
  {
    const auto e = test_support::thrownBy<Exception>([&] { link.load(dir_.file(u"missing.lnk")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message(), u"ショートカットファイルの読み込みに失敗しました。");
  }
  const std::u16string garbage = dir_.writeFile(u"garbage.lnk", "not a shortcut at all");
  EXPECT_THROW(link.load(garbage), Exception);
  const auto e =
      test_support::thrownBy<Exception>([&] { link.save(dir_.file(u"missing-folder/x.lnk")); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->message(), u"ショートカットファイルの書き込みに失敗しました。");
}

}  // namespace
}  // namespace tansy
