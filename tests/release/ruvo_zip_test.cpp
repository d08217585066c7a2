// The release zip as a user meets it: unzipped by tests/release/zip_test.py
// into a folder whose path has spaces and Japanese characters, the launcher
// started from there, a command added through the add-command dialog. The
// script runs the cases in steps, with an unzip over the folder between
// them, and names the folder and the zip's version in the environment:
//   RUVO_ZIP_FOLDER   the unzipped folder (a Windows path)
//   RUVO_ZIP_VERSION  the version in the zip's name
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "command_db/database_file_reader.h"
#include "tests/launcher/ruvo_process.h"
#include "tests/support/temp_dir.h"
#include "utility/file/path.h"
#include "utility/stream/file_stream.h"
#include "utility/system/version_info.h"
#include "tests/support/key_input.h"
#include "utility/win32/wide_text.h"
#include "launcher/resources/resource.h"

namespace {

using e2e::RuvoProcess;
using e2e::waitUntil;

// Deadlines, not delays: every wait polls and ends as soon as its condition
// holds.
constexpr DWORD kStartMs = 30000;
constexpr DWORD kStepMs = 20000;
constexpr int kKeywordBox = IDC_ADD_KEYWORD;
constexpr int kPathBox = IDC_ADD_PATH;
const std::wstring kDialogCaption = L"コマンドの登録";
// What the user types into the dialog's keyword box.
const std::wstring kKeyword = L"zip の変換ツール";

std::wstring environment(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value == nullptr ? std::wstring() : std::wstring(value);
}
std::wstring textOf(HWND window) {
  wchar_t buffer[1024] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_BLOCK, 5000,
                      nullptr);
  return buffer;
}

using test_support::pressKeys;

class ZipInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = environment(L"RUVO_ZIP_FOLDER");
    version = environment(L"RUVO_ZIP_VERSION");
    ASSERT_FALSE(folder.empty())
        << "RUVO_ZIP_FOLDER names no folder: run tests/release/zip_test.py";
    ASSERT_FALSE(version.empty()) << "RUVO_ZIP_VERSION is not set";
  }

  std::wstring file(const std::wstring& name) const { return folder + L"\\" + name; }
  std::wstring databasePath() const {
    return file(L"UserData\\" + e2e::userName() + L"\\DB.ruvo_bin_10");
  }
  // The saved database; empty when there is none yet. Shares everything:
  // the launcher may be replacing the file meanwhile.
  CommandDatabase savedDatabase() const {
    CommandDatabase db;
    try {
      tansy::FileInputStream in(
          tansy::normalizePath(tansy::win32::fromWide(databasePath())),
          tansy::file_share::read | tansy::file_share::write | tansy::file_share::remove);
      readDatabaseFile(in, db);
    } catch (...) {
      return CommandDatabase();
    }
    return db;
  }
  // The saved command with the keyword typed into the dialog, as
  // "keyword|path"; empty when there is none.
  std::u16string savedCommand() const {
    const CommandDatabase db = savedDatabase();
    for (std::uint32_t i = 0; i < db.commandCount(); ++i) {
      if (db.keyword(i) == tansy::win32::fromWide(kKeyword))
        return std::u16string(db.keyword(i)) + u"|" + std::u16string(db.path(i));
    }
    return {};
  }
  // Explorer mode names its entries with "/".
  std::wstring entryPath(const std::wstring& name) const {
    std::wstring path = file(name);
    for (wchar_t& c : path) {
      if (c == L'\\') c = L'/';
    }
    return path;
  }
  std::u16string expectedCommand() const {
    return tansy::win32::fromWide(kKeyword) + u"|" +
           tansy::win32::fromWide(entryPath(L"RuvoConvert.exe"));
  }

  void launch() {
    ASSERT_TRUE(ruvo.start(file(L"Ruvo.exe"), folder))
        << "Ruvo.exe did not start: " << GetLastError();
    ASSERT_TRUE(ruvo.waitForWindow(kStartMs)) << "no launcher window";
    ASSERT_TRUE(waitUntil([&] { return ruvo.visible(); }, kStartMs))
        << "the launcher window stays hidden";
  }
  void exitCleanly() {
    ASSERT_TRUE(ruvo.exit(kStartMs)) << "the launcher did not end on its exit command";
    EXPECT_EQ(ruvo.exitCode(), 0u);
  }
  // The launcher lists the command for a part of its keyword.
  void expectTheCommandIsListed() {
    ruvo.type(L"zip の変換");
    EXPECT_TRUE(
        waitUntil([&] { return ruvo.rows() == std::vector<std::wstring>{kKeyword}; }, kStepMs))
        << "rows for \"zip の変換\": "
        << (ruvo.rows().empty() ? std::string("none") : "not just the command");
  }

  std::wstring folder;
  std::wstring version;
  RuvoProcess ruvo;
};

// Every program and library says which release it belongs to, and what it
// is, in Japanese.
TEST_F(ZipInstallTest, EveryFileCarriesTheReleaseVersionAndAJapaneseDescription) {
  for (const std::wstring name : {L"Ruvo.exe", L"RuvoKeyEdit.exe", L"RuvoConvert.exe",
                                  L"DB_Filters\\Lintel.dll", L"DB_Filters\\Tabular.dll"}) {
    SCOPED_TRACE(test_support::toUtf8(tansy::win32::fromWide(name)));
    const tansy::VersionInfo info(tansy::normalizePath(tansy::win32::fromWide(file(name))));
    ASSERT_GT(info.translationCount(), 0u);
    const std::u16string translation = info.translationText(0);
    EXPECT_EQ(translation, u"041104b0");
    EXPECT_EQ(info.queryString(translation, u"FileVersion"), tansy::win32::fromWide(version));
    EXPECT_EQ(info.queryString(translation, u"ProductVersion"), tansy::win32::fromWide(version));
    const std::u16string description = info.queryString(translation, u"FileDescription");
    bool japanese = false;
    for (char16_t c : description) japanese = japanese || (c >= 0x3040 && c <= 0x30FF);
    EXPECT_TRUE(japanese) << "FileDescription: " << test_support::toUtf8(description);
  }
}

// A first start from the unzipped folder; a command registered from
// explorer mode (the folder typed, Tab, Ctrl + Insert on the program) in the
// add-command dialog; a second start finds it.
TEST_F(ZipInstallTest, ACommandAddedThroughTheDialogIsThereAfterARestart) {
  ASSERT_EQ(GetFileAttributesW(file(L"UserData").c_str()), INVALID_FILE_ATTRIBUTES)
      << "the zip brought a UserData folder";
  launch();
  ruvo.type(file(L"RuvoConvert"));
  ruvo.postKey(VK_TAB);
  ASSERT_TRUE(waitUntil(
      [&] { return ruvo.rows() == std::vector<std::wstring>{L"RuvoConvert.exe"}; }, kStepMs))
      << "explorer mode on the install folder does not list RuvoConvert.exe alone";
  ASSERT_TRUE(waitUntil([&] { return ruvo.selectedRow() == 0; }, kStepMs));

  SetForegroundWindow(ruvo.window());
  ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == ruvo.window(); }, kStepMs));
  pressKeys({VK_CONTROL, VK_INSERT});
  HWND dialog = ruvo.waitForBox(kDialogCaption, kStepMs);
  ASSERT_NE(dialog, nullptr) << "Ctrl + Insert opened no \"コマンドの登録\" dialog";
  EXPECT_EQ(textOf(GetDlgItem(dialog, kKeywordBox)), L"RuvoConvert.exe");
  EXPECT_EQ(textOf(GetDlgItem(dialog, kPathBox)), entryPath(L"RuvoConvert.exe"));
  SendMessageTimeoutW(GetDlgItem(dialog, kKeywordBox), WM_SETTEXT, 0,
                      reinterpret_cast<LPARAM>(kKeyword.c_str()), SMTO_BLOCK, 5000, nullptr);
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kStepMs))
      << "the dialog stays open after OK";
  // The dialog saves at once.
  EXPECT_TRUE(waitUntil([&] { return savedCommand() == expectedCommand(); }, kStepMs))
      << "saved after OK: " << test_support::toUtf8(savedCommand());
  exitCleanly();

  launch();
  expectTheCommandIsListed();
  exitCleanly();
  EXPECT_EQ(savedCommand(), expectedCommand());
}

// After the zip was unzipped over the folder again (an upgrade), or the
// programs were staged over it.
TEST_F(ZipInstallTest, TheCommandAddedBeforeIsStillThere) {
  EXPECT_EQ(savedCommand(), expectedCommand())
      << "the saved database lost the command: " << test_support::toUtf8(savedCommand());
  launch();
  expectTheCommandIsListed();
  exitCleanly();
}

}  // namespace
