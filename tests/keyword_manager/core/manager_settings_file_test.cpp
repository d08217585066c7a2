// The keyword manager's settings file: the writer's exact bytes, what the
// reader takes from a document and what it leaves, and the file store's
// handling of missing, unreadable and damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyword_manager/core/manager_settings_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/thrown.h"
#include "tests/support/utf16_bytes.h"
#include "utility/exception.h"
#include "utility/file/file_entry.h"
#include "utility/stream/memory_stream.h"
#include "utility/text/value_conversion.h"

namespace {

using test_support::fromUtf16le;
using test_support::utf16le;

// The persisted values side by side, for comparisons with readable output.
struct Persisted {
  std::vector<std::u16string> items;  // path|version|name
  std::uint32_t maxHistoryCount, maxMenuCount;
  std::vector<std::int32_t> numbers;  // width, height, four columns
  bool showToolBar, showStatusBar;
  bool operator==(const Persisted& o) const {
    return items == o.items && maxHistoryCount == o.maxHistoryCount &&
           maxMenuCount == o.maxMenuCount && numbers == o.numbers && showToolBar == o.showToolBar &&
           showStatusBar == o.showStatusBar;
  }
};

void PrintTo(const Persisted& p, std::ostream* os) {
  *os << "{items";
  for (const auto& item : p.items) *os << " " << test_support::toUtf8(item);
  *os << "; limits " << p.maxHistoryCount << "/" << p.maxMenuCount << "; numbers";
  for (auto n : p.numbers) *os << " " << n;
  *os << "; bars " << p.showToolBar << p.showStatusBar << "}";
}

Persisted persisted(const ManagerSettings& s) {
  Persisted p;
  for (const FileHistoryItem& item : s.history.items) {
    p.items.push_back(item.path + u"|0x" + tansy::uintToText(item.type_version, 16) + u"|" +
                      item.type_name);
  }
  p.maxHistoryCount = s.history.maxHistoryCount;
  p.maxMenuCount = s.history.maxMenuCount;
  const MainFormInfo& f = s.form;
  p.numbers = {f.width, f.height, f.keywordColumn, f.pathColumn, f.argsColumn, f.commentColumn};
  p.showToolBar = f.showToolBar;
  p.showStatusBar = f.showStatusBar;
  return p;
}

ManagerSettings readDocument(const std::u16string& document) {
  ManagerSettings s;
  tansy::MemoryInputStream in(std::string("\xFF\xFE") + utf16le(document));
  readManagerSettings(in, s);
  return s;
}

ManagerSettings sample() {
  ManagerSettings s;
  s.history.maxHistoryCount = 20;
  s.history.maxMenuCount = 4294967295u;
  s.history.items = {{u"C:/data/DB.ruvo_bin_10", 0x201, u""},
                     {u"D:/a&b/\"q\" <x>.xml", 0, u"Ruvo ver 0.2 XMLファイル"},
                     {u"E:/any", 0xFF01, u""}};
  s.form.width = -2147483647 - 1;
  s.form.height = 480;
  s.form.keywordColumn = -5;
  s.form.pathColumn = 512;
  s.form.argsColumn = 0;
  s.form.commentColumn = 2147483647;
  s.form.showToolBar = false;
  s.form.showStatusBar = true;
  return s;
}

TEST(ManagerSettingsFileTest, TheWriterPutsEveryElementInItsOrderByteForByte) {
  const std::u16string expected =
      u"<AppInfo app_name=\"RuvoCmdEdit\" app_version=\"1.0\">"
      u"\n\t<History maxHistoryCount=\"20\" maxMenuCount=\"4294967295\">"
      u"\n\t\t<item path=\"C:/data/DB.ruvo_bin_10\" type_version=\"201\" type_name=\"\"/>"
      u"\n\t\t<item path=\"D:/a&amp;b/&quot;q&quot; &lt;x&gt;.xml\" type_version=\"0\" "
      u"type_name=\"Ruvo ver 0.2 "
      u"XMLファイル\"/>"
      u"\n\t\t<item path=\"E:/any\" type_version=\"ff01\" type_name=\"\"/>"
      u"\n\t</History>"
      u"\n\t<MainFormInfo>"
      u"\n\t\t<FormSize x=\"-2147483648\" y=\"480\"/>"
      u"\n\t\t<ListColumnSize>"
      u"\n\t\t\t<keyword value=\"-5\"/>"
      u"\n\t\t\t<path value=\"512\"/>"
      u"\n\t\t\t<args value=\"0\"/>"
      u"\n\t\t\t<comment value=\"2147483647\"/>"
      u"\n\t\t</ListColumnSize>"
      u"\n\t\t<ShowToolBar value=\"false\"/>"
      u"\n\t\t<ShowStatusBar value=\"true\"/>"
      u"\n\t</MainFormInfo>"
      u"\n</AppInfo>";
  const std::string bytes = managerSettingsBytes(sample());
  EXPECT_EQ(std::string("\xFF\xFE") + utf16le(expected), bytes)
      << test_support::toUtf8(fromUtf16le(bytes));

  // The defaults: an empty history is a start tag right followed by its end.
  const std::u16string text = fromUtf16le(managerSettingsBytes(ManagerSettings{}));
  EXPECT_NE(
      std::u16string::npos,
      text.find(
          u"\n\t<History maxHistoryCount=\"32\" maxMenuCount=\"10\"></History>\n\t<MainFormInfo>"))
      << test_support::toUtf8(text);
  EXPECT_NE(std::u16string::npos, text.find(u"<FormSize x=\"-2147483648\" y=\"200\"/>"));
}

TEST(ManagerSettingsFileTest, WhatIsWrittenReadsBackTheSame) {
  EXPECT_EQ(persisted(sample()),
            persisted(readDocument(fromUtf16le(managerSettingsBytes(sample()).substr(2)))));
  EXPECT_EQ(
      persisted(ManagerSettings{}),
      persisted(readDocument(fromUtf16le(managerSettingsBytes(ManagerSettings{}).substr(2)))));
}

TEST(ManagerSettingsFileTest, TheReaderTakesWhatItKnowsAndSkipsTheRest) {
  // Without the root, or with another root, nothing is read.
  for (const std::u16string document :
       {u"", u"<Other><History maxMenuCount=\"3\"/></Other>", u"<AppInfos/>"}) {
    EXPECT_EQ(persisted(ManagerSettings{}), persisted(readDocument(document)))
        << test_support::toUtf8(document);
  }
  const ManagerSettings s = readDocument(
      u"<Before><AppInfo/></Before>"
      u"<AppInfo app_name=\"Other\" app_version=\"9\">"
      u"<Unknown><History maxMenuCount=\"1\"/></Unknown>"
      u"<History extra=\"1\" maxHistoryCount=\" 4294967297\" maxMenuCount=\"-1\">"
      u"<other path=\"no\"/>"
      u"<item path=\"a\" type_version=\"201\" x=\"1\" type_name=\"n\"><inner/>text</item>"
      u"<item path=\"b\"/>"
      u"<item type_version=\"0x100\" type_name=\"t\"/>"
      u"</History>"
      u"<MainFormInfo>"
      u"<FormSize x=\"640abc\" y=\"\"/>"
      u"<ListColumnSize><keyword value=\"12\"/><extra value=\"1\"/><comment other=\"1\" "
      u"value=\"77\"/>"
      u"<path/></ListColumnSize>"
      u"<ShowToolBar value=\" false \"/>"
      u"<ShowStatusBar value=\"False\"/>"
      u"</MainFormInfo>"
      u"</AppInfo>"
      u"<AppInfo><History maxMenuCount=\"5\"/></AppInfo>");
  Persisted want = persisted(ManagerSettings{});
  // 64-bit conversion truncated; a type_version in hexadecimal, the prefix
  // allowed; an item without type_version is reopened with detection.
  want.maxHistoryCount = 1;
  want.maxMenuCount = 0xFFFFFFFF;
  want.items = {u"a|0x201|n", u"b|0xff01|", u"|0x100|t"};
  // Whatever the conversions yield; an unknown flag text changes nothing.
  want.numbers = {640, 0, 12, 150, 150, 77};
  want.showToolBar = false;
  want.showStatusBar = true;
  EXPECT_EQ(want, persisted(s));

  // "y" only counts after "x": a missing "x" leaves both.
  EXPECT_EQ(200, readDocument(
                     u"<AppInfo><MainFormInfo><FormSize y=\"5\" x=\"7\"/></MainFormInfo></AppInfo>")
                     .form.height);
  EXPECT_EQ(7, readDocument(
                   u"<AppInfo><MainFormInfo><FormSize y=\"5\" x=\"7\"/></MainFormInfo></AppInfo>")
                   .form.width);
  const ManagerSettings noX =
      readDocument(u"<AppInfo><MainFormInfo><FormSize y=\"5\"/></MainFormInfo></AppInfo>");
  EXPECT_EQ(MainFormInfo::kDefaultWidth, noX.form.width);
  EXPECT_EQ(200, noX.form.height);
}

TEST(ManagerSettingsFileTest, AFailedReadKeepsWhatWasReadBeforeIt) {
  ManagerSettings s;
  tansy::MemoryInputStream in(utf16le(
      u"<AppInfo><History maxHistoryCount=\"3\"><item path=\"a\"/><item path=\"b\"/></History>"
      u"<MainFormInfo><FormSize x=\"300\" y=\"400\"/><ShowToolBar value=\"false\"/>"));
  const auto e = test_support::thrownBy<tansy::Exception>([&] { readManagerSettings(in, s); });
  ASSERT_TRUE(e);
  EXPECT_EQ(3u, s.history.maxHistoryCount);
  EXPECT_EQ(2u, s.history.items.size());
  EXPECT_EQ(300, s.form.width);
}

class SettingsFileOnDisk : public ::testing::Test {
 protected:
  ManagerSettingsFile file() {
    return ManagerSettingsFile(dir.file(u"UserData/someone"),
                               [this](const std::u16string& text) { reports.push_back(text); });
  }
  void writeRaw(const std::string& bytes) {
    const tansy::PathEntry folder(dir.file(u"UserData/someone"));
    if (!folder.isDirectory()) folder.createDirectories();
    dir.writeFile(u"UserData/someone/RuvoCmdEdit_Setting.xml", bytes);
  }

  test_support::TempDir dir;
  std::vector<std::u16string> reports;
};

TEST_F(SettingsFileOnDisk, AMissingFileIsSilentAndTheFirstWriteMakesTheFolders) {
  ManagerSettingsFile store = file();
  EXPECT_EQ(dir.file(u"UserData/someone/RuvoCmdEdit_Setting.xml"), store.path());
  ManagerSettings s;
  store.read(s);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(persisted(ManagerSettings{}), persisted(s));

  store.write(sample());
  EXPECT_EQ(managerSettingsBytes(sample()), test_support::TempDir::readFile(store.path()));
  ManagerSettings back;
  store.read(back);
  EXPECT_EQ(persisted(sample()), persisted(back));
  EXPECT_TRUE(reports.empty());
}

TEST_F(SettingsFileOnDisk, ADamagedFileIsReportedAndTheWindowStateGoesBackToItsDefaults) {
  const std::string whole = managerSettingsBytes(sample());
  // Cut short in the middle of the form info: the items are all read.
  writeRaw(whole.substr(0, whole.find(utf16le(u"<ListColumnSize>"))));
  ManagerSettings s;
  file().read(s);
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(0u,
            reports[0].find(
                u"アプリケーション設定フィアルの読み込み中にエラーが発生しました。\nエラー内容\n\n"
                u"----------\n"));
  EXPECT_NE(std::u16string::npos, reports[0].find(u"以下の要素が閉じられていません。"));
  const std::u16string end = u"\n----------\n\n設定は規定値が使用されることになります。";
  EXPECT_EQ(end, reports[0].substr(reports[0].size() - end.size()));
  Persisted want = persisted(sample());
  const Persisted defaults = persisted(ManagerSettings{});
  want.numbers = defaults.numbers;
  want.showToolBar = defaults.showToolBar;
  want.showStatusBar = defaults.showStatusBar;
  EXPECT_EQ(want, persisted(s));
}

TEST_F(SettingsFileOnDisk, TheErrorBoxShowsTheReadersMessageBetweenTheLines) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::u16string deep = u"<AppInfo><MainFormInfo>";
  for (int i = 0; i < 300; ++i) deep += u"<ListColumnSize>";
  std::u16string unclosedValue =
      u"<AppInfo><MainFormInfo><ShowToolBar value=\"true/></MainFormInfo></AppInfo>";
  const Case cases[] = {
      {"unclosed element", utf16le(u"<AppInfo><History>")},
      {"unclosed quote", utf16le(unclosedValue)},
      {"deeply nested and cut", utf16le(deep)},
      {"odd byte count", std::string("\xFF\xFE<\0A", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reports.clear();
    writeRaw(c.bytes);
    ManagerSettings direct;
    tansy::MemoryInputStream in(c.bytes);
    const auto e =
        test_support::thrownBy<tansy::Exception>([&] { readManagerSettings(in, direct); });
    ASSERT_TRUE(e);
    ManagerSettings s;
    s.form.height = 999;
    file().read(s);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(ManagerSettingsFile::readErrorText(e->message()), reports[0]);
    EXPECT_EQ(200, s.form.height);
  }
}

// A file that did not read cleanly is kept beside itself before the write
// replaces it, whether it was reported or, not being a settings file of
// ours, passed over without a word; a clean or missing one is not.
TEST_F(SettingsFileOnDisk, AFileThatDidNotReadCleanlyIsKeptBeforeTheWriteReplacesIt) {
  constexpr tansy::TimeStamp kNow = 1700000000;  // 2023-11-14 22:13:20 UTC
  const std::string whole = managerSettingsBytes(sample());
  const struct {
    const char* what;
    std::string bytes;  // empty: no file
    bool reported;
    bool kept;
  } cases[] = {
      {"cut short", whole.substr(0, whole.find(utf16le(u"<ListColumnSize>"))), true, true},
      {"random bytes", std::string("\x13\x88\xFE\x01\x9C\x00\x7F", 7), false, true},
      {"saved as UTF-8", "<AppInfo><History><item path=\"C:\\a.xml\"/></History></AppInfo>", false,
       true},
      {"another program's file", utf16le(u"<AppSetting></AppSetting>"), false, true},
      {"a clean file", whole, false, false},
      {"no file", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempDir folder;
    const std::u16string userData = folder.file(u"UserData/someone");
    tansy::PathEntry(userData).createDirectories();
    ManagerSettingsFile store(
        userData, [this](const std::u16string& text) { reports.push_back(text); },
        [] { return kNow; });
    if (!c.bytes.empty()) folder.writeFile(u"UserData/someone/RuvoCmdEdit_Setting.xml", c.bytes);
    reports.clear();
    ManagerSettings s;
    store.read(s);
    EXPECT_EQ(c.reported ? 1u : 0u, reports.size());
    store.write(s);
    EXPECT_EQ(managerSettingsBytes(s), test_support::TempDir::readFile(store.path()));
    const std::u16string copy = store.path() + u".broken-20231114-221320";
    if (c.kept) {
      EXPECT_EQ(copy, store.brokenCopy());
      EXPECT_EQ(c.bytes, test_support::TempDir::readFile(copy));
    } else {
      EXPECT_EQ(u"", store.brokenCopy());
      EXPECT_FALSE(tansy::PathEntry(copy).exists());
    }
    // Only the first write after the read: the file is ours now.
    store.write(s);
    EXPECT_FALSE(tansy::PathEntry(copy + u"-2").exists());
  }
}

TEST_F(SettingsFileOnDisk, AWriteThatFailsIsSilentAndLeavesTheOldFile) {
  writeRaw(managerSettingsBytes(sample()));
  // The folder cannot be made: a file stands where a folder would go.
  EXPECT_NO_THROW(ManagerSettingsFile(file().path() + u"/below", {}).write(ManagerSettings{}));
  // The file cannot be replaced: a folder has its name.
  tansy::PathEntry(dir.file(u"UserData/other")).createDirectory();
  tansy::PathEntry(dir.file(u"UserData/other/RuvoCmdEdit_Setting.xml")).createDirectory();
  EXPECT_NO_THROW(ManagerSettingsFile(dir.file(u"UserData/other"), {}).write(ManagerSettings{}));
  EXPECT_TRUE(tansy::PathEntry(dir.file(u"UserData/other/RuvoCmdEdit_Setting.xml")).isDirectory());
  EXPECT_EQ(managerSettingsBytes(sample()), test_support::TempDir::readFile(file().path()));
}

}  // namespace
