// Reading settings documents: which elements and attributes count, how
// values convert, and every format error with what stays read before it.
#include <gtest/gtest.h>

#include <string>

#include "launcher/core/settings/app_setting.h"
#include "launcher/core/settings/settings_reader.h"
#include "tests/launcher/core/settings/settings_test_support.h"
#include "tests/support/temp_dir.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

namespace {

using settings_test::inRoot;
using settings_test::readDocument;
using tansy::ErrorKind;

AppSetting read(std::u16string_view document) {
  AppSetting s;
  readDocument(document, s);
  return s;
}

TEST(SettingsReaderTest, DocumentsWithoutTheRootChangeNothing) {
  for (const std::u16string_view document :
       {u"", u"<Other/>", u"<Other><maxResult value=\"5\"/></Other>", u"<-- <AppSetting> -->",
        u"<AppSettings><maxResult value=\"5\"/></AppSettings>"}) {
    EXPECT_EQ(settings_test::persisted(read(document)), settings_test::persisted(AppSetting()))
        << test_support::toUtf8(std::u16string(document));
  }
}

TEST(SettingsReaderTest, RootIsFoundBehindOtherTopLevelElementsWithOrWithoutTheByteOrderMark) {
  const std::u16string document =
      u"<Other a=\"1\"><maxResult value=\"1\"/></Other>\n<AppSetting version=\"x\">"
      u"<maxResult value=\"5\"/></AppSetting>";
  EXPECT_EQ(read(document).maxResult, 5u);
  AppSetting s;
  tansy::MemoryInputStream bytes(settings_test::utf16Bytes(document, false));
  readSettings(bytes, s);
  EXPECT_EQ(s.maxResult, 5u);
}

TEST(SettingsReaderTest, KeysInAnyOrderUnknownOnesSkippedTheLaterOfTwoWins) {
  const AppSetting s =
      read(inRoot(u"<windowPosition x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>"
                  u"<autoSave_Time value=\"5\"/>"
                  u"<unknown value=\"1\"><maxResult value=\"99\"/></unknown>"
                  u"<showTaskIcon value=\"false\"/>"
                  u"<maxResult value=\"6\"/>"
                  u"<explorerMode_MaxMemory value=\"4096\"/>"
                  u"<maxResult value=\"7\">text<maxResult value=\"98\"/></maxResult>"
                  u"<autoSave_Enable_Time value=\"true\"/>"
                  u"<autoSave_Enable_AddCommand value=\"true\"/>"
                  u"<autoSave_Enable_ExecuteCommand value=\"true\"/>"
                  u"<noLoadIcon_SuspendDisk value=\"true\"/>"
                  u"<keyCustomizeEnable value=\"true\"/>"
                  u"<hotkeyEnable value=\"false\"/>"
                  u"<explorerMode_MaxDepth value=\"8\"/>"));
  EXPECT_EQ(s.windowPosition, (SettingRect{1, 2, 3, 4}));
  EXPECT_EQ(s.autoSave_Time, 5u);
  EXPECT_FALSE(s.showTaskIcon);
  EXPECT_EQ(s.maxResult, 7u);
  EXPECT_EQ(s.explorerMode_MaxMemory, 4096u);
  EXPECT_TRUE(s.autoSave_Enable_Time);
  EXPECT_TRUE(s.autoSave_Enable_AddCommand);
  EXPECT_TRUE(s.autoSave_Enable_ExecuteCommand);
  EXPECT_TRUE(s.noLoadIcon_SuspendDisk);
  EXPECT_TRUE(s.keyCustomizeEnable);
  EXPECT_FALSE(s.hotkeyEnable);
  EXPECT_EQ(s.explorerMode_MaxDepth, 8);
}

TEST(SettingsReaderTest, ValueAttributeIsLookedForAmongTheOthers) {
  EXPECT_EQ(read(inRoot(u"<maxResult a=\"x\" value=\"5\" b=\"y\"/>")).maxResult, 5u);
  EXPECT_EQ(read(inRoot(u"<maxResult value=\"5\" value=\"6\"/>")).maxResult, 5u);
  // No attribute of that exact name: the key keeps its value.
  for (const std::u16string_view children :
       {u"<maxResult/>", u"<maxResult Value=\"5\"/>", u"<maxResult value =\"5\"/>",
        u"<maxResult></maxResult>"}) {
    EXPECT_EQ(read(inRoot(children)).maxResult, 10u);
  }
}

TEST(SettingsReaderTest, NumberAndFlagTexts) {
  struct Case {
    std::u16string_view text;
    std::uint32_t value;
  };
  for (const Case c : {Case{u"-1", 0xFFFFFFFFu}, Case{u" 12 ", 12}, Case{u"", 0}, Case{u"+7", 7},
                       Case{u"\t4294967295", 0xFFFFFFFFu}, Case{u"007", 7}}) {
    EXPECT_EQ(read(inRoot(u"<maxResult value=\"" + std::u16string(c.text) + u"\"/>")).maxResult,
              c.value);
  }
  EXPECT_EQ(read(inRoot(u"<explorerMode_MaxDepth value=\"-2\"/>")).explorerMode_MaxDepth, -2);
  EXPECT_FALSE(read(inRoot(u"<showTaskIcon value=\" false\r\n\"/>")).showTaskIcon);
  EXPECT_TRUE(read(inRoot(u"<autoSave_Enable_Time value=\"true \"/>")).autoSave_Enable_Time);
}

TEST(SettingsReaderTest, HotkeyAttributesInAnyOrderUnknownSkippedAbsentKept) {
  const AppSetting s =
      read(inRoot(u"<hotkeyId modAlt=\"true\" foo=\"bar\" keyCode=\"65\"></hotkeyId>"));
  EXPECT_EQ(s.hotkeyId.keyCode, 65u);
  EXPECT_TRUE(s.hotkeyId.modAlt);
  EXPECT_TRUE(s.hotkeyId.modCtrl);   // default, absent
  EXPECT_TRUE(s.hotkeyId.modShift);  // default, absent
  EXPECT_FALSE(s.hotkeyId.modWin);
  // "opType" is no attribute of the hotkey.
  EXPECT_EQ(read(inRoot(u"<hotkeyId opType=\"nonsense\" modWin=\"true\"/>")).hotkeyId.modWin, true);
}

TEST(SettingsReaderTest, KeyListAbsentEmptyOrWithOtherChildren) {
  EXPECT_EQ(read(inRoot(u"<maxResult value=\"3\"/>")).keyCustomize, builtInKeyTable());
  for (const std::u16string_view children :
       {u"<keyCustomize/>", u"<keyCustomize></keyCustomize>",
        u"<keyCustomize a=\"1\"><other/>text</keyCustomize>"}) {
    const AppSetting s =
        read(inRoot(u"<keyCustomizeEnable value=\"true\"/>" + std::u16string(children)));
    EXPECT_TRUE(s.keyCustomize.empty());
  }
  const AppSetting s =
      read(inRoot(u"<keyCustomize>"
                  u"<item opType=\"Reload\" modWin=\"true\" keyCode=\"116\" extra=\"1\"/>"
                  u"<other keyCode=\"1\" opType=\"StepIn\"/>"
                  u"<item keyCode=\"9\" modShift=\"true\" modAlt=\"true\" modCtrl=\"true\" "
                  u"modWin=\"false\" opType=\"StepOut\">"
                  u"<item keyCode=\"7\"/></item>"
                  u"</keyCustomize>"));
  const std::vector<KeyBinding> expected = {
      {KeyStroke{false, false, false, true, 116}, Operation::Reload},
      {KeyStroke{true, true, true, false, 9}, Operation::StepOut},
  };
  EXPECT_EQ(s.keyCustomize, expected);
}

TEST(SettingsReaderTest, ItemAttributesThatAreAbsentReadAsZero) {
  const AppSetting s = read(inRoot(
      u"<keyCustomize><item/><item modCtrl=\"true\"/><item keyCode=\"13\"/></keyCustomize>"));
  ASSERT_EQ(s.keyCustomize.size(), 3u);
  EXPECT_EQ(s.keyCustomize[0], KeyBinding{});
  EXPECT_EQ(s.keyCustomize[0].opType, Operation::StepExplorerMode);
  EXPECT_EQ(s.keyCustomize[1],
            (KeyBinding{KeyStroke{false, true, false, false, 0}, Operation::StepExplorerMode}));
  EXPECT_EQ(s.keyCustomize[2],
            (KeyBinding{KeyStroke{false, false, false, false, 13}, Operation::StepExplorerMode}));
  // Without a key code a binding never fires.
  EXPECT_EQ(findBinding(s.keyCustomize, KeyStroke{false, true, false, false, 0}, false), nullptr);
}

TEST(SettingsReaderTest, WindowPositionCornersInOrderWithOthersBetween) {
  const AppSetting s =
      read(inRoot(u"<windowPosition a=\"1\" x1=\"-5\" b=\"\" y1=\" 6\" x2=\"+7\" "
                  u"y2=\"-2147483648\" y1=\"x\"/>"));
  EXPECT_EQ(s.windowPosition, (SettingRect{-5, 6, 7, -2147483647 - 1}));
}

// Each bad document starts with a good key and ends with another one: the
// first stays read, the second is never reached.
TEST(SettingsReaderTest, FormatErrorsStopReadingAndKeepWhatWasRead) {
  struct Case {
    std::u16string_view bad;
    ErrorKind kind;
    std::u16string_view detail;
  };
  const Case cases[] = {
      {u"<explorerMode_MaxDepth value=\"abc\"/>", ErrorKind::BadFormat, u""},
      {u"<explorerMode_MaxMemory value=\"12x\"/>", ErrorKind::BadFormat, u""},
      {u"<autoSave_Time value=\"1 2\"/>", ErrorKind::BadFormat, u""},
      {u"<hotkeyEnable value=\"True\"/>", ErrorKind::BadFormat, u""},
      {u"<showTaskIcon value=\"1\"/>", ErrorKind::BadFormat, u""},
      {u"<keyCustomizeEnable value=\"\"/>", ErrorKind::BadFormat, u""},
      {u"<hotkeyId keyCode=\"S\"/>", ErrorKind::BadFormat, u""},
      {u"<hotkeyId modCtrl=\"yes\"/>", ErrorKind::BadFormat, u""},
      {u"<keyCustomize><item keyCode=\" - \"/></keyCustomize>", ErrorKind::BadFormat, u""},
      {u"<keyCustomize><item opType=\"openitem\"/></keyCustomize>", ErrorKind::BadFormat, u""},
      {u"<keyCustomize><item opType=\"\"/></keyCustomize>", ErrorKind::BadFormat, u""},
      {u"<keyCustomize><item opType=\"OpenItem \"/></keyCustomize>", ErrorKind::BadFormat, u""},
      {u"<windowPosition y1=\"1\" x1=\"2\" x2=\"3\" y2=\"4\"/>", ErrorKind::BadFormat, u""},
      {u"<windowPosition x1=\"1\" y1=\"2\" x2=\"3\"/>", ErrorKind::BadFormat, u""},
      {u"<windowPosition/>", ErrorKind::BadFormat, u""},
      {u"<windowPosition x1=\"1.5\" y1=\"2\" x2=\"3\" y2=\"4\"/>", ErrorKind::BadFormat, u""},
      {u"<maxResult value=\"7\"></other>", ErrorKind::BadUsage,
       u"要素 \"other\" から抜けようとしていますが、現在の要素は \"maxResult\" です。"},
      {u"<-x>", ErrorKind::BadFormat, u"要素名が不正です。"},
      {u"<hotkeyId keyCode=\"1\" /x>", ErrorKind::BadFormat,
       u"不正な位置に文字 '/' がありました。"},
  };
  for (const Case& c : cases) {
    const std::u16string document = inRoot(u"<maxResult value=\"7\"/>" + std::u16string(c.bad) +
                                           u"<autoSave_Time value=\"99\"/>");
    SCOPED_TRACE(test_support::toUtf8(std::u16string(c.bad)));
    AppSetting s;
    try {
      readDocument(document, s);
      ADD_FAILURE() << "no error";
    } catch (const tansy::Exception& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.detail(), c.detail);
    }
    EXPECT_EQ(s.maxResult, 7u);
    EXPECT_EQ(s.autoSave_Time, 30u);
    EXPECT_EQ(s.windowPosition, SettingRect{});  // never half new
  }
}

TEST(SettingsReaderTest, ATruncatedDocumentEndsInAnErrorWithTheKeysBeforeItRead) {
  AppSetting s;
  try {
    readDocument(u"<AppSetting>\n\t<maxResult value=\"4\"/>\n\t<autoSave_Time value=\"5\"/>", s);
    ADD_FAILURE() << "no error";
  } catch (const tansy::Exception& e) {
    EXPECT_EQ(e.kind(), ErrorKind::BadUsage);
    EXPECT_EQ(e.detail(), u"以下の要素が閉じられていません。\n<AppSetting> ");
  }
  EXPECT_EQ(s.maxResult, 4u);
  EXPECT_EQ(s.autoSave_Time, 5u);
}

}  // namespace
