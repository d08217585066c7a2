// The settings file across a run: a file that did not read cleanly is kept
// as a broken copy before the first save replaces it; a clean one is not.
#include <gtest/gtest.h>

#include <string>

#include "launcher/core/settings/settings_writer.h"
#include "launcher/core/settings_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_bytes.h"
#include "utility/exception.h"
#include "utility/file/file_entry.h"

namespace {

using test_support::TempDir;

constexpr tansy::TimeStamp kNow = 1700000000;  // 2023-11-14 22:13:20 UTC

std::string utf16File(const std::u16string& text) {
  return "\xFF\xFE" + test_support::utf16le(text);
}

TEST(SettingsFileTest, AFileThatDidNotReadCleanlyIsKeptBeforeItIsReplaced) {
  std::string deepUnknown = utf16File(u"<other>");
  for (int i = 0; i < 100000; ++i) deepUnknown += test_support::utf16le(u"<d>");
  const struct {
    const char* what;
    std::string bytes;
    bool loadThrows;
    bool kept;
  } cases[] = {
      {"cut short inside the bindings",
       utf16File(u"<AppSetting><maxResult value=\"7\"/><keyCustomize><item keyCode=\"6"), true,
       true},
      {"a value that does not convert",
       utf16File(u"<AppSetting><maxResult value=\"x\"/></AppSetting>"), true, true},
      {"an unknown element that never closes", deepUnknown, true, true},
      {"random bytes", std::string("\x13\x88\xFE\x01\x9C\x00\x7F", 7), false, true},
      {"saved as UTF-8", "<AppSetting><maxResult value=\"7\"/></AppSetting>", false, true},
      {"saved as UTF-16 big-endian", "\xFE\xFF" + std::string("\0<\0A", 4), false, true},
      {"a clean file", utf16File(u"<AppSetting><maxResult value=\"7\"/></AppSetting>"), false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::u16string path = dir.writeFile(u"Ruvo_Setting.xml", c.bytes);
    SettingsFile file(path, [] { return kNow; });
    AppSetting setting;
    if (c.loadThrows) {
      EXPECT_THROW(file.load(setting), tansy::Exception);
    } else {
      file.load(setting);
    }
    file.save(setting);
    EXPECT_EQ(TempDir::readFile(path), settingsBytes(setting));
    const std::u16string copy = path + u".broken-20231114-221320";
    if (c.kept) {
      EXPECT_EQ(file.brokenCopy(), copy);
      EXPECT_EQ(TempDir::readFile(copy), c.bytes);
    } else {
      EXPECT_EQ(file.brokenCopy(), u"");
      EXPECT_FALSE(tansy::PathEntry(copy).exists());
    }
    // Only the first save keeps a copy (a second one under the same name
    // would fail): the file is the launcher's again.
    EXPECT_NO_THROW(file.save(setting));
  }
}

// A file damaged twice within one second keeps both copies.
TEST(SettingsFileTest, ASecondCopyInTheSameSecondGetsANumber) {
  TempDir dir;
  const std::u16string path = dir.file(u"Ruvo_Setting.xml");
  for (const char* bytes : {"first damage", "second damage"}) {
    dir.writeFile(u"Ruvo_Setting.xml", bytes);
    SettingsFile file(path, [] { return kNow; });
    AppSetting setting;
    file.load(setting);
    file.save(setting);
  }
  EXPECT_EQ(TempDir::readFile(path + u".broken-20231114-221320"), "first damage");
  EXPECT_EQ(TempDir::readFile(path + u".broken-20231114-221320-2"), "second damage");
}

TEST(SettingsFileTest, NoFileAtStartMeansNothingToKeep) {
  TempDir dir;
  SettingsFile file(dir.file(u"Ruvo_Setting.xml"), [] { return kNow; });
  AppSetting setting;
  file.load(setting);
  file.save(setting);
  EXPECT_EQ(file.brokenCopy(), u"");
  EXPECT_EQ(TempDir::readFile(file.path()), settingsBytes(setting));
}

}  // namespace
