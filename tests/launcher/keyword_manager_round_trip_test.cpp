// The editing round trip with the real programs installed together:
// Ruvo.exe, RuvoKeyEdit.exe and DB_Filters/Lintel.dll. "キーワードの編集(&K)..."
// hands the database to the keyword manager, which opens it at once; an edit
// made in its window reaches the file when it closes, and the launcher lists
// the edited command with the history it had.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_db/command_list.h"
#include "command_db/command_list_reader.h"
#include "command_db/command_list_writer.h"
#include "launcher/core/settings/app_setting.h"
#include "launcher/core/settings/settings_writer.h"
#include "tests/launcher/keyword_manager_remote.h"
#include "tests/launcher/ruvo_process.h"
#include "tests/support/temp_dir.h"
#include "utility/file/path.h"
#include "utility/stream/file_stream.h"
#include "utility/win32/wide_text.h"
#include "launcher/resources/resource.h"
#include "keyword_manager/resources/resource.h"

namespace {

using e2e::waitUntil;

constexpr DWORD kDeadlineMs = 30000;
constexpr WORD kKeywordEdit = ID_KEYWORD_EDIT;
constexpr int kKeywordField = IDC_KEYWORD_EDIT;

std::wstring wide(const std::u16string& text) {
  return std::wstring(reinterpret_cast<const wchar_t*>(text.c_str()));
}
std::wstring native(const std::u16string& path) { return wide(tansy::backslashPath(path)); }

class KeywordManagerRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install = native(dir.path());
    user = install + L"\\UserData\\" + e2e::userName();
    ASSERT_FALSE(e2e::userName().empty());
    ASSERT_TRUE(CopyFileW(native(RUVO_EXE).c_str(), (install + L"\\Ruvo.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(native(KM_EXE).c_str(), (install + L"\\RuvoKeyEdit.exe").c_str(), FALSE));
    ASSERT_TRUE(CreateDirectoryW((install + L"\\DB_Filters").c_str(), nullptr));
    ASSERT_TRUE(CopyFileW(native(LINTEL_DLL).c_str(),
                          (install + L"\\DB_Filters\\Lintel.dll").c_str(), FALSE));
    CreateDirectoryW((install + L"\\UserData").c_str(), nullptr);
    CreateDirectoryW(user.c_str(), nullptr);

    AppSetting setting;
    setting.showTaskIcon = false;
    setting.hotkeyId = KeyStroke{};
    setting.hotkeyId.modCtrl = true;
    setting.hotkeyId.modAlt = true;
    setting.hotkeyId.keyCode = VK_F9;
    setting.windowPosition = {100, 100, 400, 130};
    saveSettingsFile(tansy::normalizePath(tansy::win32::fromWide(user + L"\\Ruvo_Setting.xml")),
                     setting);

    // In command order, as the files keep them; "calc" was run from "ca".
    FilterDatabase db;
    db.commands = {{u"calc", u"C:/windows/system32/calc.exe", u"", u"電卓"},
                   {u"notepad", u"C:/windows/notepad.exe", u"", u""},
                   {u"web", u"https://example.com/", u"", u""}};
    db.history = {{u"ca", 0, 1000000000u}};
    tansy::FileOutputStream out(databasePath(), tansy::file_disposition::createAlways, 0);
    writeCommandList(db, out);
  }

  std::u16string databasePath() const {
    return tansy::normalizePath(tansy::win32::fromWide(user + L"\\DB.ruvo_bin_10"));
  }
  std::vector<std::wstring> typed(const std::wstring& text) {
    ruvo.type(text);
    return ruvo.rows();
  }

  test_support::TempDir dir;
  std::wstring install;
  std::wstring user;
  e2e::RuvoProcess ruvo;
};

TEST_F(KeywordManagerRoundTripTest, AnEditInTheKeywordManagerIsListedByTheLauncher) {
  ASSERT_TRUE(ruvo.start(install + L"\\Ruvo.exe", install));
  ASSERT_TRUE(ruvo.waitForWindow(kDeadlineMs));
  ASSERT_TRUE(waitUntil([&] { return ruvo.visible(); }, kDeadlineMs));
  EXPECT_TRUE(typed(L"edited").empty());

  ruvo.command(kKeywordEdit);
  e2e::KeywordManagerRemote manager;
  ASSERT_TRUE(waitUntil([&] { return manager.find(ruvo.id()); }, kDeadlineMs))
      << "no keyword manager window";
  // The database is open at once, and the launcher waits hidden.
  ASSERT_TRUE(waitUntil([&] { return manager.rowCount() == 3; }, kDeadlineMs));
  EXPECT_FALSE(ruvo.visible());
  EXPECT_FALSE(IsWindowEnabled(ruvo.window()));

  manager.selectFirstRow();
  ASSERT_TRUE(waitUntil([&] { return manager.editText(kKeywordField) == L"calc"; }, kDeadlineMs));
  EXPECT_EQ(0, manager.selectedRow());
  manager.setEditText(kKeywordField, L"edited");
  // Moving the selection on writes the edit back into the row.
  manager.selectNextRow();
  ASSERT_TRUE(waitUntil([&] { return manager.cell(0, 0) == L"edited"; }, kDeadlineMs));
  manager.close();
  ASSERT_TRUE(manager.waitForExit(kDeadlineMs));

  ASSERT_TRUE(
      waitUntil([&] { return ruvo.visible() && IsWindowEnabled(ruvo.window()); }, kDeadlineMs));
  EXPECT_EQ(std::vector<std::wstring>{L"edited"}, typed(L"edited"));
  EXPECT_TRUE(typed(L"calc").empty());
  // The usage moved with its command.
  const std::vector<std::wstring> fromHistory = typed(L"ca");
  ASSERT_FALSE(fromHistory.empty());
  EXPECT_EQ(L"edited", fromHistory[0]);

  ASSERT_TRUE(ruvo.exit(kDeadlineMs));
  EXPECT_EQ(0u, ruvo.exitCode());
  tansy::FileInputStream in(databasePath(), tansy::file_share::read);
  const FilterDatabase saved = readCommandList(in, ListReadMode::KeywordManager);
  ASSERT_EQ(3u, saved.commands.size());
  EXPECT_EQ((Command{u"edited", u"C:/windows/system32/calc.exe", u"", u"電卓"}), saved.commands[0]);
  ASSERT_EQ(1u, saved.history.size());
  EXPECT_EQ(u"ca", saved.history[0].text);
  EXPECT_EQ(0u, saved.history[0].command);
}

}  // namespace
