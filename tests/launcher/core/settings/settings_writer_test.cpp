// The written document, byte for byte, and the round trip through memory and
// through real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "launcher/core/settings/app_setting.h"
#include "utility/file/file_replace.h"
#include "launcher/core/settings/settings_path.h"
#include "launcher/core/settings/settings_reader.h"
#include "launcher/core/settings/settings_writer.h"
#include "tests/launcher/core/settings/settings_test_support.h"
#include "tests/support/temp_dir.h"
#include "utility/exception.h"
#include "utility/file/file_entry.h"
#include "utility/stream/memory_stream.h"
#include "utility/system/user_data_folder.h"

namespace {

using settings_test::persisted;
using settings_test::utf16Bytes;
using settings_test::utf16Text;
using test_support::TempDir;

AppSetting unusual() {
  AppSetting s;
  s.maxResult = 0xFFFFFFFFu;
  s.explorerMode_MaxDepth = -3;
  s.explorerMode_MaxMemory = 5u << 10;
  s.hotkeyEnable = false;
  s.hotkeyId = KeyStroke{true, false, false, true, 0x7B};
  s.keyCustomizeEnable = true;
  s.keyCustomize = {{KeyStroke{false, true, true, false, 65}, Operation::StepExplorerMode},
                    {KeyStroke{true, true, true, true, 0}, Operation::Reload},
                    {KeyStroke{}, Operation::ExplorerItemFolder}};
  s.noLoadIcon_SuspendDisk = true;
  s.showTaskIcon = false;
  s.autoSave_Enable_ExecuteCommand = true;
  s.autoSave_Enable_AddCommand = true;
  s.autoSave_Enable_Time = true;
  s.autoSave_Time = 0;
  s.windowPosition = SettingRect{-2147483647 - 1, -1, 2147483647, 0};
  return s;
}

AppSetting readBack(const std::string& bytes) {
  AppSetting s;
  tansy::MemoryInputStream in(bytes);
  readSettings(in, s);
  return s;
}

TEST(SettingsWriterTest, DefaultDocumentByteForByte) {
  AppSetting s;
  s.windowPosition = SettingRect{-10, 20, 310, 40};
  const std::u16string expected =
      u"<AppSetting>"
      u"\n\t<maxResult value=\"10\"/>"
      u"\n\t<explorerMode_MaxDepth value=\"3\"/>"
      u"\n\t<explorerMode_MaxMemory value=\"2097152\"/>"
      u"\n\t<hotkeyEnable value=\"true\"/>"
      u"\n\t<hotkeyId keyCode=\"83\" modShift=\"true\" modAlt=\"false\" modCtrl=\"true\" "
      u"modWin=\"false\"/>"
      u"\n\t<keyCustomizeEnable value=\"false\"/>"
      u"\n\t<keyCustomize>"
      u"\n\t\t<item keyCode=\"13\" modShift=\"false\" modAlt=\"false\" modCtrl=\"false\" "
      u"modWin=\"false\" opType=\"OpenItem\"/>"
      u"\n\t\t<item keyCode=\"13\" modShift=\"true\" modAlt=\"false\" modCtrl=\"false\" "
      u"modWin=\"false\" opType=\"OpenItemFolder\"/>"
      u"\n\t\t<item keyCode=\"13\" modShift=\"false\" modAlt=\"false\" modCtrl=\"true\" "
      u"modWin=\"false\" opType=\"SendToFileDialog\"/>"
      u"\n\t\t<item keyCode=\"9\" modShift=\"false\" modAlt=\"false\" modCtrl=\"false\" "
      u"modWin=\"false\" opType=\"StepExplorerMode\"/>"
      u"\n\t\t<item keyCode=\"9\" modShift=\"false\" modAlt=\"false\" modCtrl=\"false\" "
      u"modWin=\"false\" opType=\"StepCommandLauncherMode\"/>"
      u"\n\t\t<item keyCode=\"8\" modShift=\"true\" modAlt=\"false\" modCtrl=\"false\" "
      u"modWin=\"false\" opType=\"StepOut\"/>"
      u"\n\t\t<item keyCode=\"240\" modShift=\"false\" modAlt=\"false\" modCtrl=\"false\" "
      u"modWin=\"false\" opType=\"StepIn\"/>"
      u"\n\t\t<item keyCode=\"116\" modShift=\"false\" modAlt=\"false\" modCtrl=\"false\" "
      u"modWin=\"false\" opType=\"Reload\"/>"
      u"\n\t\t<item keyCode=\"45\" modShift=\"false\" modAlt=\"false\" modCtrl=\"true\" "
      u"modWin=\"false\" opType=\"AddCommand\"/>"
      u"\n\t</keyCustomize>"
      u"\n\t<showTaskIcon value=\"true\"/>"
      u"\n\t<noLoadIcon_SuspendDisk value=\"false\"/>"
      u"\n\t<autoSave_Enable_ExecuteCommand value=\"false\"/>"
      u"\n\t<autoSave_Enable_AddCommand value=\"false\"/>"
      u"\n\t<autoSave_Enable_Time value=\"false\"/>"
      u"\n\t<autoSave_Time value=\"30\"/>"
      u"\n\t<windowPosition x1=\"-10\" y1=\"20\" x2=\"310\" y2=\"40\"/>"
      u"\n</AppSetting>";
  const std::string bytes = settingsBytes(s);
  EXPECT_EQ(bytes, utf16Bytes(expected)) << test_support::toUtf8(utf16Text(bytes));
}

TEST(SettingsWriterTest,
     NumbersAsThirtyTwoBitPatternsEmptyListOnOneLineUnknownOperationAsValueZero) {
  AppSetting s = unusual();
  s.keyCustomize.clear();
  const std::u16string text = utf16Text(settingsBytes(s).substr(2));
  EXPECT_NE(text.find(u"\n\t<maxResult value=\"4294967295\"/>"), std::u16string::npos);
  EXPECT_NE(text.find(u"\n\t<explorerMode_MaxDepth value=\"4294967293\"/>"), std::u16string::npos);
  EXPECT_NE(text.find(u"\n\t<keyCustomize></keyCustomize>\n\t<showTaskIcon"), std::u16string::npos);
  EXPECT_NE(text.find(u"<windowPosition x1=\"-2147483648\" y1=\"-1\" x2=\"2147483647\" y2=\"0\"/>"),
            std::u16string::npos);
  s.keyCustomize = {{KeyStroke{}, static_cast<Operation>(42)}};
  EXPECT_NE(utf16Text(settingsBytes(s)).find(u"opType=\"StepExplorerMode\""), std::u16string::npos);
}

TEST(SettingsWriterTest, RoundTripThroughMemory) {
  for (const AppSetting& original : {AppSetting(), unusual()}) {
    const std::string bytes = settingsBytes(original);
    const AppSetting back = readBack(bytes);
    EXPECT_EQ(persisted(back), persisted(original));
    EXPECT_EQ(settingsBytes(back), bytes);
  }
  // Reading into a record of other values overwrites every one of them.
  AppSetting target = unusual();
  tansy::MemoryInputStream in(settingsBytes(AppSetting()));
  readSettings(in, target);
  EXPECT_EQ(persisted(target), persisted(AppSetting()));
}

TEST(SettingsFileTest, SaveAndLoadThroughTheFileSystem) {
  TempDir dir;
  const std::u16string path = dir.file(std::u16string(kSettingsFileName));
  AppSetting loaded;
  EXPECT_FALSE(loadSettingsFile(path, loaded));  // no file: defaults, no error
  EXPECT_EQ(persisted(loaded), persisted(AppSetting()));

  saveSettingsFile(path, unusual());
  EXPECT_EQ(TempDir::readFile(path), settingsBytes(unusual()));
  ASSERT_TRUE(loadSettingsFile(path, loaded));
  EXPECT_EQ(persisted(loaded), persisted(unusual()));

  // Saving again replaces the file and leaves nothing beside it.
  saveSettingsFile(path, AppSetting());
  EXPECT_EQ(TempDir::readFile(path), settingsBytes(AppSetting()));
  EXPECT_FALSE(tansy::PathEntry(tansy::temporarySavePath(path)).exists());
  EXPECT_FALSE(tansy::PathEntry(path + u".old").exists());
}

TEST(SettingsFileTest, AFolderInThePlaceOfTheFile) {
  TempDir dir;
  const std::u16string path = dir.file(std::u16string(kSettingsFileName));
  tansy::PathEntry(path).createDirectory();
  AppSetting loaded = unusual();
  EXPECT_FALSE(loadSettingsFile(path, loaded));
  EXPECT_EQ(persisted(loaded), persisted(unusual()));
  // Saving is refused and the folder stays as it was.
  EXPECT_THROW(saveSettingsFile(path, AppSetting()), tansy::Exception);
  EXPECT_TRUE(tansy::PathEntry(path).isDirectory());
  EXPECT_FALSE(tansy::PathEntry(tansy::temporarySavePath(path)).exists());
}

TEST(SettingsFileTest, SavingDoesNotCreateTheFolder) {
  TempDir dir;
  const std::u16string path = dir.file(u"missing/" + std::u16string(kSettingsFileName));
  EXPECT_THROW(saveSettingsFile(path, AppSetting()), tansy::Exception);
  EXPECT_FALSE(tansy::PathEntry(dir.file(u"missing")).exists());
}

TEST(SettingsPathTest, UserDataFolderOfTheProgramFolder) {
  EXPECT_EQ(tansy::userDataFolderFor(u"C:/Tools/Ruvo", u"山田 太郎"),
            u"C:/Tools/Ruvo/UserData/山田 太郎");
  const std::u16string path = settingsFilePath();
  EXPECT_NE(path.find(u"/UserData/"), std::u16string::npos);
  EXPECT_EQ(path.substr(path.size() - kSettingsFileName.size()), kSettingsFileName);
}

}  // namespace
