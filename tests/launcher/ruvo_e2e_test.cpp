// The real Ruvo.exe, started from a private install folder on a prepared
// user data folder and driven from outside through window messages, as the
// user's keyboard, the tray and the keyword manager reach it.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_db/database_file_reader.h"
#include "command_db/database_file_writer.h"
#include "launcher/core/settings/app_setting.h"
#include "launcher/core/settings/settings_reader.h"
#include "launcher/core/settings/settings_writer.h"
#include "tests/launcher/core/settings/settings_test_support.h"
#include "tests/launcher/ruvo_process.h"
#include "tests/support/temp_dir.h"
#include "utility/file/path.h"
#include "utility/stream/file_stream.h"
#include "tests/support/key_input.h"
#include "utility/win32/wide_text.h"
#include "launcher/resources/resource.h"

namespace {

using e2e::RuvoProcess;
using e2e::waitUntil;

// Deadlines, not delays: every wait polls and ends as soon as its condition
// holds. They are long because CI runs many Wine programs at once on two
// cores, where a pop-up menu can take seconds to appear.
constexpr DWORD kStartMs = 20000;
constexpr DWORD kStepMs = 20000;
constexpr WORD kKeywordEdit = ID_KEYWORD_EDIT;
constexpr WORD kAppExit = ID_APP_EXIT;  // the tray menu's exit item
constexpr UINT kTrayMessage = WM_APP + 1;
const std::wstring kErrorCaption = L"エラー";
const std::wstring kTitle = L"Ruvo";

std::wstring wide(const std::u16string& text) {
  return std::wstring(reinterpret_cast<const wchar_t*>(text.c_str()));
}
std::wstring native(const std::u16string& path) { return wide(tansy::backslashPath(path)); }
// A native path as the utility library takes paths, with "/".
std::u16string libraryPath(const std::wstring& path) {
  return tansy::normalizePath(tansy::win32::fromWide(path));
}

bool startsWith(const std::wstring& text, const std::wstring& start) {
  return text.compare(0, start.size(), start) == 0;
}
bool fileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
// A file's UTF-16 content, empty when it cannot be read.
std::wstring readText(const std::wstring& path) {
  try {
    const std::string bytes = test_support::TempDir::readFile(libraryPath(path));
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
  } catch (...) {
    return {};
  }
}
bool sameFolder(std::wstring a, std::wstring b) {
  while (!a.empty() && a.back() == L'\\') a.pop_back();
  while (!b.empty() && b.back() == L'\\') b.pop_back();
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

KeyBinding binding(std::uint32_t key, Operation op) {
  KeyBinding b;
  b.key.keyCode = key;
  b.opType = op;
  return b;
}

using test_support::pressKeys;

struct MenuSearch {
  DWORD process;
  HWND found;
};

BOOL CALLBACK findMenuOf(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<MenuSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (owner == search->process && std::wstring(name) == L"#32768" && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// A pop-up menu of process id that is open; nullptr when none is.
HWND findMenu(DWORD process) {
  MenuSearch search{process, nullptr};
  EnumWindows(findMenuOf, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class RuvoE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install = native(dir.path());
    user = install + L"\\UserData\\" + e2e::userName();
    ASSERT_FALSE(e2e::userName().empty());
    ASSERT_TRUE(CopyFileW(native(RUVO_EXE).c_str(), exe().c_str(), FALSE));
  }

  std::wstring exe() const { return install + L"\\Ruvo.exe"; }
  std::wstring databasePath() const { return user + L"\\DB.ruvo_bin_10"; }
  std::wstring settingsPath() const { return user + L"\\Ruvo_Setting.xml"; }
  std::wstring probeFolder() const { return install + L"\\tools"; }
  std::wstring probeOutput() const { return probeFolder() + L"\\probe.txt"; }
  // The probe's report once it is there in full. The file appears by a
  // rename, but the renaming handle can still refuse readers for a moment,
  // so "exists" is not yet "readable".
  std::wstring probeReport() const { return readText(probeOutput()); }
  bool probeRan() const {
    const std::wstring report = probeReport();
    return std::count(report.begin(), report.end(), L'\n') >= 2;
  }

  void makeUserFolder() const {
    CreateDirectoryW((install + L"\\UserData").c_str(), nullptr);
    CreateDirectoryW(user.c_str(), nullptr);
  }
  void installProbe() const {
    CreateDirectoryW(probeFolder().c_str(), nullptr);
    ASSERT_TRUE(
        CopyFileW(native(PROBE_EXE).c_str(), (probeFolder() + L"\\probe.exe").c_str(), FALSE));
  }
  // The probe's path as the database keeps paths, with "/".
  std::u16string probePath() const {
    return tansy::normalizePath(tansy::win32::fromWide(probeFolder())) + u"/probe.exe";
  }

  void writeDatabase(const std::vector<Command>& commands) const {
    makeUserFolder();
    CommandDatabase db;
    for (const Command& c : commands) db.addCommand(c);
    tansy::FileOutputStream out(libraryPath(databasePath()), tansy::file_disposition::createAlways,
                                0);
    writeDatabaseFile(db, out);
  }
  // The defaults, with a hotkey that no other program of the test run holds
  // and without the tray icon (whose removal takes Wine two seconds; the
  // tray test has it).
  static AppSetting testSetting() {
    AppSetting setting;
    setting.showTaskIcon = false;
    setting.hotkeyId = KeyStroke{};
    setting.hotkeyId.modCtrl = true;
    setting.hotkeyId.modAlt = true;
    setting.hotkeyId.keyCode = VK_F11;
    setting.windowPosition = {100, 100, 400, 130};
    return setting;
  }
  void writeSettings(const AppSetting& setting) const {
    makeUserFolder();
    saveSettingsFile(libraryPath(settingsPath()), setting);
  }
  void writeRawSettings(const std::wstring& xml) const {
    makeUserFolder();
    std::string bytes = "\xFF\xFE";
    bytes.append(reinterpret_cast<const char*>(xml.data()), xml.size() * sizeof(wchar_t));
    HANDLE file = CreateFileW(settingsPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }

  // Shares everything, deletion too: a test that polls the file must not be
  // the reader that makes the launcher's replacement of it fail.
  CommandDatabase savedDatabase() const {
    CommandDatabase db;
    tansy::FileInputStream in(libraryPath(databasePath()), tansy::file_share::read |
                                                               tansy::file_share::write |
                                                               tansy::file_share::remove);
    readDatabaseFile(in, db);
    return db;
  }
  // The index of the first command with this keyword in the saved file.
  static std::uint32_t indexOf(const CommandDatabase& db, std::u16string_view keyword) {
    for (std::uint32_t i = 0; i < db.commandCount(); ++i) {
      if (db.keyword(i) == keyword) return i;
    }
    return UINT32_MAX;
  }

  // Starts the launcher and waits for its window to be shown.
  void launch(RuvoProcess& process) {
    ASSERT_TRUE(process.start(exe(), install));
    ASSERT_TRUE(process.waitForWindow(kStartMs));
    ASSERT_TRUE(waitUntil([&] { return process.visible(); }, kStartMs));
  }
  void launch() { launch(ruvo); }
  void exitCleanly() {
    ASSERT_TRUE(ruvo.exit(kStartMs));
    EXPECT_EQ(ruvo.exitCode(), 0u);
  }
  // Types text and waits for the rows.
  std::vector<std::wstring> typed(const std::wstring& text) {
    ruvo.type(text);
    return ruvo.rows();
  }
  bool selectionBecomes(int row) {
    return waitUntil([&] { return ruvo.selectedRow() == row; }, kStepMs);
  }

  test_support::TempDir dir;
  std::wstring install;
  std::wstring user;
  RuvoProcess ruvo;
};

// Tray programs are often started at log-on from a shortcut set to
// "Minimized": the window must come up whole, and come back whole.
TEST_F(RuvoE2eTest, AMinimisedStartShowsTheWindowNormally) {
  writeSettings(testSetting());
  ASSERT_TRUE(ruvo.start(exe(), install, SW_SHOWMINNOACTIVE));
  ASSERT_TRUE(ruvo.waitForWindow(kStartMs));
  ASSERT_TRUE(waitUntil([&] { return ruvo.visible(); }, kStartMs));
  EXPECT_FALSE(IsIconic(ruvo.window()));
  EXPECT_GT(ruvo.windowRect().right - ruvo.windowRect().left, 100);
  exitCleanly();
}

TEST_F(RuvoE2eTest, FirstStartIsCentredOneLineHighWithTheHotkeyAndSavesBothFilesAtExit) {
  launch();
  EXPECT_EQ(ruvo.findBox(L""), nullptr) << "the hotkey Ctrl+Shift+S is held by another program";

  // The dialog is centred as its template lays it out, then shrinks to one
  // line keeping its top.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const RECT window = ruvo.windowRect();
  EXPECT_LE(std::abs((window.left + window.right) - (work.left + work.right)), 2);
  EXPECT_GT(window.top, work.top);
  EXPECT_LT(window.bottom, (work.top + work.bottom) / 2);
  EXPECT_EQ(ruvo.caption(), kTitle);
  // One line: the caption, the edit box and the list's frame. (The frame is
  // measured on a taller list: some systems report a client area for a
  // window smaller than its frame.)
  RECT list{};
  GetWindowRect(ruvo.list(), &list);
  SetWindowPos(ruvo.list(), nullptr, 0, 0, list.right - list.left, 100,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(list.bottom - list.top, 100 - ruvo.listClientRect().bottom);

  // The launcher holds Ctrl + Shift + S: nobody else can register it.
  const BOOL registered = RegisterHotKey(nullptr, 0x5151, MOD_CONTROL | MOD_SHIFT, 'S');
  if (registered) UnregisterHotKey(nullptr, 0x5151);
  EXPECT_FALSE(registered);

  exitCleanly();
  EXPECT_TRUE(fileExists(databasePath()));
  AppSetting saved;
  ASSERT_TRUE(loadSettingsFile(libraryPath(settingsPath()), saved));
  EXPECT_TRUE(saved.hotkeyEnable);
  EXPECT_EQ(saved.windowPosition.x1, window.left);
  EXPECT_EQ(saved.windowPosition.y1, window.top);
  EXPECT_EQ(saved.windowPosition.x2, window.right);
}

TEST_F(RuvoE2eTest, TypedTextListsRankedRowsAndTheArrowsMoveTheSelection) {
  writeSettings(testSetting());
  writeDatabase({{u"notes", u"C:/users/Public/notes.txt", u"", u""},
                 {u"control", u"C:/windows/system32/control.exe", u"", u""},
                 {u"notepad", u"C:/windows/notepad.exe", u"", u"メモ帳"},
                 {u"unknown", u"C:/nowhere/unknown.exe", u"", u""}});
  launch();
  const LONG oneLine = ruvo.windowRect().bottom - ruvo.windowRect().top;

  // Prefix matches in table order, then the fuzzy ones.
  EXPECT_EQ(typed(L"no"),
            (std::vector<std::wstring>{L"notepad", L"notes", L"unknown", L"control"}));
  EXPECT_EQ(ruvo.selectedRow(), 0);
  const LONG fourRows = ruvo.windowRect().bottom - ruvo.windowRect().top;
  EXPECT_GT(fourRows, oneLine);
  EXPECT_GT(ruvo.listClientRect().bottom, 0);

  ruvo.postKey(VK_DOWN);
  EXPECT_TRUE(selectionBecomes(1));
  ruvo.postKey(VK_DOWN);
  ruvo.postKey(VK_DOWN);
  ruvo.postKey(VK_DOWN);  // the last row stays selected
  EXPECT_TRUE(selectionBecomes(3));
  for (int i = 0; i < 4; ++i) ruvo.postKey(VK_UP);  // the first row stays selected
  EXPECT_TRUE(selectionBecomes(0));
  // The edit text is still what was typed: the arrows never reached it.
  EXPECT_EQ(ruvo.caption(), kTitle);

  EXPECT_EQ(typed(L"ctl"), std::vector<std::wstring>{L"control"});
  EXPECT_LT(ruvo.windowRect().bottom - ruvo.windowRect().top, fourRows);
  EXPECT_TRUE(typed(L"").empty());
  EXPECT_EQ(ruvo.windowRect().bottom - ruvo.windowRect().top, oneLine);
  exitCleanly();
}

TEST_F(RuvoE2eTest, EnterRunsTheProgramInItsFolderAndTheRunRanksItFirstNextTime) {
  installProbe();
  // A binding on the code the IME sends with its Enter: the guard, not the
  // table, is what keeps that Enter from running a command.
  AppSetting setting = testSetting();
  setting.keyCustomizeEnable = true;
  setting.keyCustomize = builtInKeyTable();
  KeyBinding ime;
  ime.key.keyCode = VK_PROCESSKEY;
  ime.opType = Operation::OpenItem;
  setting.keyCustomize.insert(setting.keyCustomize.begin(), ime);
  writeSettings(setting);
  writeDatabase({{u"probe-a", probePath(), u"alpha \"b c\"", u""},
                 {u"probe-b", probePath(), u"beta \"d e\"", u""}});
  launch();
  ASSERT_EQ(typed(L"pr"), (std::vector<std::wstring>{L"probe-a", L"probe-b"}));
  ruvo.postKey(VK_DOWN);
  ASSERT_TRUE(selectionBecomes(1));

  // The Enter that commits an IME conversion runs nothing.
  ruvo.postKey(VK_PROCESSKEY);
  ruvo.postKey(VK_UP);
  ASSERT_TRUE(selectionBecomes(0));
  ruvo.postKey(VK_DOWN);
  ASSERT_TRUE(selectionBecomes(1));
  EXPECT_FALSE(fileExists(probeOutput()));

  ruvo.postKey(VK_RETURN);
  ASSERT_TRUE(waitUntil([&] { return probeRan(); }, kStartMs));
  const std::wstring report = probeReport();
  const std::size_t lineEnd = report.find(L'\n');
  ASSERT_NE(lineEnd, std::wstring::npos);
  const std::wstring commandLine = report.substr(0, lineEnd);
  const std::wstring folder =
      report.substr(lineEnd + 1, report.find(L'\n', lineEnd + 1) - lineEnd - 1);
  EXPECT_NE(commandLine.find(L"beta \"d e\""), std::wstring::npos)
      << test_support::toUtf8(tansy::win32::fromWide(commandLine));
  EXPECT_EQ(commandLine.find(L"alpha"), std::wstring::npos);
  EXPECT_TRUE(sameFolder(folder, probeFolder()));

  // The window stays, with the text selected for the next keystroke.
  EXPECT_TRUE(waitUntil(
      [&] {
        const LRESULT selection = SendMessageW(ruvo.edit(), EM_GETSEL, 0, 0);
        return LOWORD(selection) == 0 && HIWORD(selection) == 2;
      },
      kStepMs));
  EXPECT_TRUE(ruvo.visible());

  EXPECT_EQ(typed(L"probe"), (std::vector<std::wstring>{L"probe-a", L"probe-b"}));
  EXPECT_EQ(typed(L"pr"), (std::vector<std::wstring>{L"probe-b", L"probe-a"}));
  exitCleanly();

  // The run reached the file at shutdown, as history of the typed text.
  const CommandDatabase saved = savedDatabase();
  const auto range = saved.savedHistoryRange(u"pr");
  ASSERT_EQ(range.second - range.first, 1u);
  EXPECT_EQ(saved.historyRecord(range.first).command, indexOf(saved, u"probe-b"));
}

// Shift+Delete on the keyboard, on a row that a run put first: the learned
// choice of that text goes, the row order is the plain one again, and the
// saved file holds no usage of the pair.
TEST_F(RuvoE2eTest, ShiftDeleteForgetsTheChoiceARunTaught) {
  installProbe();
  writeSettings(testSetting());
  writeDatabase({{u"probe-a", probePath(), u"", u""}, {u"probe-b", probePath(), u"", u""}});
  launch();
  ASSERT_EQ(typed(L"pr"), (std::vector<std::wstring>{L"probe-a", L"probe-b"}));
  ruvo.postKey(VK_DOWN);
  ASSERT_TRUE(selectionBecomes(1));
  ruvo.postKey(VK_RETURN);
  ASSERT_TRUE(waitUntil([&] { return probeRan(); }, kStartMs));
  ASSERT_EQ(typed(L"pr"), (std::vector<std::wstring>{L"probe-b", L"probe-a"}));

  // The edit box holds the text without a selection, as after typing.
  SendMessageW(ruvo.edit(), EM_SETSEL, 2, 2);
  SetForegroundWindow(ruvo.window());
  ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == ruvo.window(); }, kStepMs));
  pressKeys({VK_SHIFT, VK_DELETE});
  EXPECT_TRUE(waitUntil(
      [&] {
        return ruvo.rows() == std::vector<std::wstring>{L"probe-a", L"probe-b"};
      },
      kStepMs));
  wchar_t text[16] = {};
  SendMessageW(ruvo.edit(), WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::wstring(text), L"pr") << "the key reached the edit box";
  exitCleanly();

  const CommandDatabase saved = savedDatabase();
  const auto range = saved.savedHistoryRange(u"pr");
  EXPECT_EQ(range.second - range.first, 0u);
}

TEST_F(RuvoE2eTest, EscapeHidesAndTheHotkeyAndTheTrayIconBringTheWindowBack) {
  AppSetting setting = testSetting();
  setting.showTaskIcon = true;
  writeSettings(setting);
  writeDatabase({{u"notepad", u"C:/windows/notepad.exe", u"", u""}});
  launch();
  ruvo.postKey(VK_ESCAPE);
  ASSERT_TRUE(waitUntil([&] { return !ruvo.visible(); }, kStepMs));
  EXPECT_TRUE(ruvo.running());

  // The hotkey of the settings file, pressed on the keyboard.
  pressKeys({VK_CONTROL, VK_MENU, VK_F11});
  EXPECT_TRUE(waitUntil([&] { return ruvo.visible(); }, kStepMs));
  EXPECT_TRUE(waitUntil([&] { return GetForegroundWindow() == ruvo.window(); }, kStepMs));
  pressKeys({VK_CONTROL, VK_MENU, VK_F11});
  EXPECT_TRUE(waitUntil([&] { return !ruvo.visible(); }, kStepMs));

  // The tray icon exists where the system has a notification area.
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof(icon);
  icon.hWnd = ruvo.window();
  icon.uID = 0;
  icon.uFlags = NIF_TIP;
  wcscpy(icon.szTip, L"Ruvo");
  if (FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr) {
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &icon));
  }
  // A left click on it shows the window; a right click opens the menu, whose
  // exit item ends the launcher.
  PostMessageW(ruvo.window(), kTrayMessage, 0, WM_LBUTTONUP);
  EXPECT_TRUE(waitUntil([&] { return ruvo.visible(); }, kStepMs));
  EXPECT_TRUE(waitUntil([&] { return GetForegroundWindow() == ruvo.window(); }, kStepMs));
  // Under Wine the activation that the show started can still arrive from
  // the display server while the menu opens, and it closes the menu at once;
  // a user would click again, and so does the test.
  bool menuOpened = false;
  for (int click = 0; click < 4 && !menuOpened; ++click) {
    PostMessageW(ruvo.window(), kTrayMessage, 0, WM_RBUTTONUP);
    menuOpened = waitUntil([&] { return findMenu(ruvo.id()) != nullptr; }, kStepMs / 4);
  }
  ASSERT_TRUE(menuOpened);
  // Choosing the item by keyboard from another process races with the
  // menu's own start-up under Wine on a loaded machine; what the item does
  // is send its command, so close the menu and send that command.
  PostMessageW(ruvo.window(), WM_CANCELMODE, 0, 0);
  PostMessageW(ruvo.window(), WM_COMMAND, MAKEWPARAM(kAppExit, 0), 0);
  ASSERT_TRUE(ruvo.waitForExit(kStartMs));
  EXPECT_EQ(ruvo.exitCode(), 0u);
  // The exit removed the icon.
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &icon));
}

TEST_F(RuvoE2eTest, ARefusedStepShowsItsErrorInTheCaptionUntilTimerTwo) {
  AppSetting setting = testSetting();
  setting.keyCustomizeEnable = true;
  setting.keyCustomize = {binding(VK_RETURN, Operation::OpenItem),
                          binding(VK_F9, Operation::StepOut)};
  writeSettings(setting);
  launch();
  typed(L"abc");
  const DWORD pressed = GetTickCount();
  ruvo.postKey(VK_F9);
  ASSERT_TRUE(waitUntil([&] { return ruvo.caption() == L"これ以上、上のフォルダは存在しません"; },
                        kStepMs));
  ASSERT_TRUE(waitUntil([&] { return ruvo.caption() == kTitle; }, kStepMs));
  EXPECT_GE(GetTickCount() - pressed, 1000u);
  exitCleanly();
}

TEST_F(RuvoE2eTest, TheDatabaseIsSavedByTheTimerAndAfterARunWhenTheUserChoseSo) {
  installProbe();
  writeDatabase({{u"probe", probePath(), u"", u""}});
  // Polled while the launcher may be replacing the file: a read that meets
  // the replacement counts as "not yet".
  const auto historyOf = [this](const char16_t* text) -> std::uint32_t {
    try {
      const auto range = savedDatabase().savedHistoryRange(text);
      return range.second - range.first;
    } catch (...) {
      return UINT32_MAX;
    }
  };
  {
    // A period of one minute: every tick of timer 1 saves.
    AppSetting setting = testSetting();
    setting.autoSave_Time = 1;
    writeSettings(setting);
    launch();
    typed(L"pro");
    ruvo.postKey(VK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return probeRan(); }, kStartMs));
    EXPECT_EQ(historyOf(u"pro"), 0u);
    PostMessageW(ruvo.window(), WM_TIMER, 1, 0);
    EXPECT_TRUE(waitUntil([&] { return historyOf(u"pro") == 1; }, kStepMs));
    exitCleanly();
  }
  DeleteFileW(probeOutput().c_str());
  {
    AppSetting setting = testSetting();
    setting.autoSave_Time = 0;
    setting.autoSave_Enable_ExecuteCommand = true;
    writeSettings(setting);
    RuvoProcess second;
    launch(second);
    second.type(L"prob");
    second.postKey(VK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return historyOf(u"prob") == 1; }, kStartMs));
    ASSERT_TRUE(second.exit(kStartMs));
  }
}

TEST_F(RuvoE2eTest, TheKeywordManagerEditsTheFileAndTheLauncherReloadsIt) {
  ASSERT_TRUE(
      CopyFileW(native(STANDIN_EXE).c_str(), (install + L"\\RuvoKeyEdit.exe").c_str(), FALSE));
  writeSettings(testSetting());
  writeDatabase({{u"notepad", u"C:/windows/notepad.exe", u"", u""}});
  launch();
  EXPECT_TRUE(typed(L"edited").empty());
  ruvo.command(kKeywordEdit);
  const std::wstring argsFile = databasePath() + L".args";
  ASSERT_TRUE(waitUntil([&] { return fileExists(argsFile); }, kStartMs));
  ASSERT_TRUE(
      waitUntil([&] { return ruvo.visible() && IsWindowEnabled(ruvo.window()); }, kStartMs));
  EXPECT_EQ(typed(L"edited"), std::vector<std::wstring>{L"edited"});

  // One argument for the path, native and quoted, then "/autosave".
  const std::wstring args = readText(argsFile);
  EXPECT_NE(args.find(L"\"" + databasePath() + L"\" /autosave"), std::wstring::npos);
  // The backup holds the database as it was handed over.
  CommandDatabase backup;
  {
    tansy::FileInputStream in(libraryPath(databasePath() + L".bak"), tansy::file_share::read);
    readDatabaseFile(in, backup);
  }
  EXPECT_EQ(backup.commandCount(), 1u);
  exitCleanly();
  EXPECT_EQ(savedDatabase().commandCount(), 2u);
}

TEST_F(RuvoE2eTest, TheSettingsAreReadAndTheWindowPlaceIsWrittenBack) {
  AppSetting setting = testSetting();
  setting.maxResult = 2;
  setting.showTaskIcon = false;
  setting.windowPosition = {120, 140, 520, 160};
  writeSettings(setting);
  writeDatabase({{u"n1", u"a", u"", u""}, {u"n2", u"b", u"", u""}, {u"n3", u"c", u"", u""}});
  launch();
  const RECT placed = ruvo.windowRect();
  EXPECT_EQ(placed.left, 120);
  EXPECT_EQ(placed.top, 140);
  EXPECT_EQ(placed.right, 520);
  EXPECT_EQ(typed(L"n").size(), 2u);

  SetWindowPos(ruvo.window(), nullptr, 200, 260, 300, placed.bottom - placed.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  exitCleanly();
  AppSetting saved;
  ASSERT_TRUE(loadSettingsFile(libraryPath(settingsPath()), saved));
  EXPECT_EQ(saved.windowPosition.x1, 200);
  EXPECT_EQ(saved.windowPosition.y1, 260);
  EXPECT_EQ(saved.windowPosition.x2, 500);
  saved.windowPosition = setting.windowPosition;
  EXPECT_EQ(settings_test::persisted(saved), settings_test::persisted(setting));
}

TEST_F(RuvoE2eTest, AnUnreadableSettingsFileIsReportedAndWhatWasReadBeforeStays) {
  const std::wstring loadError = L"設定ファイルの読み込み中にエラーが発生しました。\n";
  // Each file sets the row limit and the test hotkey before its fault.
  const std::wstring before =
      L"<AppSetting><maxResult value=\"1\"/>"
      L"<hotkeyId keyCode=\"122\" modCtrl=\"true\" modAlt=\"true\"/>"
      L"<showTaskIcon value=\"false\"/>";
  const std::vector<std::wstring> damaged = {
      // windowPosition's attributes out of order
      before +
          L"<windowPosition y1=\"0\" x1=\"0\" x2=\"300\" y2=\"20\"/>"
          L"</AppSetting>",
      // an operation that does not exist
      before +
          L"<keyCustomize><item keyCode=\"13\" opType=\"Fly\"/>"
          L"</keyCustomize></AppSetting>",
      // malformed XML
      before + L"<hotkeyEnable value=",
  };
  writeDatabase({{u"n1", u"a", u"", u""}, {u"n2", u"b", u"", u""}});
  for (const std::wstring& xml : damaged) {
    SCOPED_TRACE(tansy::win32::fromWide(xml).size());
    writeRawSettings(xml);
    RuvoProcess process;
    ASSERT_TRUE(process.start(exe(), install));
    HWND box = process.waitForBox(kErrorCaption, kStartMs);
    ASSERT_NE(box, nullptr);
    const std::wstring text = RuvoProcess::boxText(box);
    EXPECT_TRUE(startsWith(text, loadError)) << test_support::toUtf8(tansy::win32::fromWide(text));
    EXPECT_GT(text.size(), loadError.size());
    RuvoProcess::closeBox(box);
    ASSERT_TRUE(process.waitForWindow(kStartMs));
    ASSERT_TRUE(waitUntil([&] { return process.visible(); }, kStartMs));
    process.type(L"n");
    EXPECT_EQ(process.rows().size(), 1u);
    ASSERT_TRUE(process.exit(kStartMs));
  }
}

TEST_F(RuvoE2eTest, ASettingsFileThatCannotBeReplacedIsReportedAtExitInATopmostBox) {
  writeDatabase({{u"n1", u"a", u"", u""}});
  // A folder of the file's name: read as no file, and no save can replace it.
  ASSERT_TRUE(CreateDirectoryW(settingsPath().c_str(), nullptr));
  launch();
  EXPECT_EQ(ruvo.findBox(kErrorCaption), nullptr);
  ruvo.command(kAppExit);
  HWND box = ruvo.waitForBox(kErrorCaption, kStartMs);
  ASSERT_NE(box, nullptr);
  const std::wstring text = RuvoProcess::boxText(box);
  EXPECT_TRUE(startsWith(text, L"設定ファイルの保存中にエラーが発生しました。\n"))
      << test_support::toUtf8(tansy::win32::fromWide(text));
  RuvoProcess::closeBox(box);
  ASSERT_TRUE(ruvo.waitForExit(kStartMs));
  EXPECT_EQ(ruvo.exitCode(), 0u);
  // The database was saved before it.
  EXPECT_EQ(savedDatabase().commandCount(), 1u);
}

TEST_F(RuvoE2eTest, AnUnreadableDatabaseIsReportedAndLeftByteForByte) {
  installProbe();
  writeSettings(testSetting());
  makeUserFolder();
  const std::string garbage = "not a command database at all";
  dir.writeFile(u"UserData/" + tansy::win32::fromWide(e2e::userName()) + u"/DB.ruvo_bin_10",
                garbage);
  ASSERT_TRUE(ruvo.start(exe(), install));
  HWND box = ruvo.waitForBox(kErrorCaption, kStartMs);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(startsWith(RuvoProcess::boxText(box),
                         L"コマンドデータベースの読み込み中にエラーが発生しました。\n"));
  RuvoProcess::closeBox(box);
  ASSERT_TRUE(ruvo.waitForWindow(kStartMs));
  EXPECT_TRUE(typed(L"a").empty());
  exitCleanly();
  EXPECT_EQ(test_support::TempDir::readFile(libraryPath(databasePath())), garbage);
}

TEST_F(RuvoE2eTest, ASecondStartShowsTheFirstWindowWhateverItsCaptionAndEnds) {
  AppSetting setting = testSetting();
  setting.keyCustomizeEnable = true;
  setting.keyCustomize = {binding(VK_F9, Operation::StepOut)};
  writeSettings(setting);
  // Another program's dialog with the launcher's caption, which must not be
  // taken for the launcher.
  HWND decoy = CreateWindowExW(0, L"#32770", kTitle.c_str(), WS_POPUP, 0, 0, 50, 50, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(decoy, nullptr);
  launch();
  ruvo.postKey(VK_ESCAPE);
  ASSERT_TRUE(waitUntil([&] { return !ruvo.visible(); }, kStepMs));
  // The caption shows an error while the second start looks for the window.
  ruvo.postKey(VK_F9);
  ASSERT_TRUE(waitUntil([&] { return ruvo.caption() != kTitle; }, kStepMs));
  RuvoProcess second;
  ASSERT_TRUE(second.start(exe(), install));
  ASSERT_TRUE(second.waitForExit(kStartMs));
  EXPECT_EQ(second.exitCode(), 0u);
  EXPECT_TRUE(waitUntil([&] { return ruvo.visible(); }, kStepMs));
  EXPECT_FALSE(IsWindowVisible(decoy));
  DestroyWindow(decoy);
  exitCleanly();
}

TEST_F(RuvoE2eTest, ASecondStartWhileTheKeywordManagerRunsBringsTheManagerToTheFront) {
  ASSERT_TRUE(
      CopyFileW(native(STANDIN_EXE).c_str(), (install + L"\\RuvoKeyEdit.exe").c_str(), FALSE));
  writeSettings(testSetting());
  writeDatabase({{u"notepad", u"C:/windows/notepad.exe", u"", u""}});
  // The stand-in keeps a window open until it is closed.
  dir.writeFile(u"UserData/" + tansy::win32::fromWide(e2e::userName()) + u"/DB.ruvo_bin_10.stay",
                "");
  launch();
  ruvo.command(kKeywordEdit);
  HWND manager = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] { return (manager = FindWindowW(L"KeywordManagerStandIn", nullptr)) != nullptr; },
      kStartMs));
  ASSERT_TRUE(waitUntil([&] { return !ruvo.visible(); }, kStepMs));
  // Some other window has the user's attention.
  HWND other = CreateWindowExW(0, L"Static", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == other; }, kStepMs));

  RuvoProcess second;
  ASSERT_TRUE(second.start(exe(), install));
  ASSERT_TRUE(second.waitForExit(kStartMs));
  EXPECT_TRUE(waitUntil([&] { return GetForegroundWindow() == manager; }, kStepMs));
  // The launcher stays hidden and disabled until the manager ends.
  EXPECT_FALSE(ruvo.visible());
  EXPECT_FALSE(IsWindowEnabled(ruvo.window()));
  DestroyWindow(other);

  PostMessageW(manager, WM_CLOSE, 0, 0);
  ASSERT_TRUE(
      waitUntil([&] { return ruvo.visible() && IsWindowEnabled(ruvo.window()); }, kStartMs));
  EXPECT_EQ(typed(L"edited"), std::vector<std::wstring>{L"edited"});
  exitCleanly();
}

}  // namespace
