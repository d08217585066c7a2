// The real backend behind the launcher window, in-process: a prepared user
// folder, the search as the user types, runs through a recording shell,
// shutdown saves, and the hand-off to a stand-in keyword manager.
#include <windows.h>
#include <aclapi.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command_db/database_file_reader.h"
#include "launcher/core/database_lifecycle.h"
#include "launcher/core/error_text.h"
#include "launcher/launcher_app.h"
#include "launcher/launcher_window.h"
#include "launcher/resources/resource.h"
#include "launcher/ruvo_backend.h"
#include "tests/support/key_input.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_bytes.h"
#include "utility/file/file_entry.h"
#include "utility/file/path.h"
#include "utility/stream/file_stream.h"
#include "winui/text.h"

namespace {

using test_support::TempDir;

struct Box {
  std::u16string text;
  std::u16string caption;
  UINT flags;
};

// The loop runs until done() holds or 30 s have passed.
std::function<bool()> g_done;
DWORD g_deadline = 0;
void CALLBACK checkDone(HWND, UINT, UINT_PTR, DWORD now) {
  if (g_done() || now > g_deadline) PostQuitMessage(0);
}

class RuvoBackendTest : public ::testing::Test {
 protected:
  std::u16string userFolder() const { return dir.path() + u"/UserData/tester"; }
  std::u16string databasePath() const { return userFolder() + u"/DB.ruvo_bin_10"; }

  void prepare(const std::vector<Command>& commands) {
    DatabaseLifecycle store(userFolder());
    CommandDatabase db;
    for (const Command& c : commands) db.addCommand(c);
    store.save(db, SaveOccasion::userChange);
  }

  void open(bool withEditor = true) {
    if (withEditor) {
      ASSERT_TRUE(CopyFileW(winui::wide(tansy::backslashPath(STANDIN_EXE)),
                            winui::wide(tansy::backslashPath(dir.path() + u"/RuvoKeyEdit.exe")),
                            FALSE));
    }
    BackendServices services;
    services.programFolder = dir.path();
    services.userFolder = userFolder();
    services.messageBox = [this](HWND owner, const std::u16string& text,
                                 const std::u16string& caption, UINT flags) {
      boxes.push_back({text, caption, flags});
      if (onBox) onBox(owner);
      if (answers.empty()) return IDCANCEL;
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    };
    services.openWithShell = [this](HWND, const ShellRequest& request) {
      requests.push_back(request);
      return shellAccepts;
    };
    services.useHotkey = hotkey;
    services.useTrayIcon = false;
    auto real = std::make_unique<RuvoBackend>(services);
    backend = real.get();
    owner = createHiddenOwner(GetModuleHandleW(nullptr));
    window = std::make_unique<LauncherWindow>(loop, GetModuleHandleW(nullptr), std::move(real));
    ASSERT_TRUE(window->create(owner));
    ShowWindow(window->hwnd(), SW_SHOWNORMAL);
  }
  void TearDown() override {
    window.reset();
    if (owner != nullptr) DestroyWindow(owner);
  }

  void type(const char16_t* text) {
    SetWindowTextW(window->edit(), reinterpret_cast<const wchar_t*>(text));
  }
  void command(WORD id) { SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  std::u16string rowText(int row) const {
    wchar_t buffer[64] = {};
    ListView_GetItemText(window->list(), row, 0, buffer, 64);
    return winui::fromWide(buffer);
  }
  void runLoopUntil(std::function<bool()> done) {
    g_done = std::move(done);
    g_deadline = GetTickCount() + 30000;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, checkDone);
    loop.run();
    KillTimer(nullptr, timer);
  }
  CommandDatabase fileContent() const {
    CommandDatabase db;
    tansy::FileInputStream in(databasePath(), tansy::file_share::read);
    readDatabaseFile(in, db);
    return db;
  }

  TempDir dir;
  winui::MessageLoop loop;
  RuvoBackend* backend = nullptr;
  HWND owner = nullptr;
  std::unique_ptr<LauncherWindow> window;
  std::vector<Box> boxes;
  std::vector<int> answers;  // of the message boxes, in turn; then IDCANCEL
  // What arrives while a box is open (its modal loop delivers messages).
  std::function<void(HWND owner)> onBox;
  bool hotkey = false;
  std::vector<ShellRequest> requests;
  bool shellAccepts = true;
};

const std::vector<Command> kCommands = {
    {u"notepad", u"C:/windows/notepad.exe", u"a.txt", u"エディタ"},
    {u"notes", u"http://example.com/notes?page=1/2", u"", u""},
    {u"zip", u"zip.exe", u"", u""},
};

TEST_F(RuvoBackendTest, TypedTextListsRowsAndEnterRunsAndLearns) {
  prepare(kCommands);
  open();
  EXPECT_TRUE(boxes.empty());
  type(u"no");
  ASSERT_EQ(window->rowCount(), 2u);
  EXPECT_EQ(rowText(0), u"notepad");
  EXPECT_EQ(rowText(1), u"notes");

  command(IDOK);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, u"C:\\windows\\notepad.exe");
  EXPECT_EQ(requests[0].workingFolder, u"C:\\windows");
  EXPECT_EQ(requests[0].parameters, u"a.txt");

  // Down, then Enter: the URL goes as it is, and ranks first for "no" now.
  SendMessageW(window->hwnd(), WM_KEYDOWN, VK_DOWN, 0);
  command(IDOK);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].target, u"http://example.com/notes?page=1/2");
  EXPECT_EQ(requests[1].workingFolder, u"");
  type(u"");
  type(u"no");
  EXPECT_EQ(rowText(0), u"notes");

  // A refused run and a double-click record nothing.
  shellAccepts = false;
  SendMessageW(window->hwnd(), WM_KEYDOWN, VK_DOWN, 0);
  command(IDOK);
  shellAccepts = true;
  backend->runCommand(*window, 0, false, u"zz");
  type(u"zz");
  EXPECT_EQ(window->rowCount(), 0u);
  EXPECT_EQ(backend->database().pendingUsages(u"no").size(), 2u);
}

TEST_F(RuvoBackendTest, AutosaveAfterARunAndShutdownWriteBothFiles) {
  prepare(kCommands);
  open();
  backend->setting().autoSave_Enable_ExecuteCommand = true;
  type(u"zi");
  command(IDOK);
  EXPECT_EQ(fileContent().historyCount(), 1u);

  type(u"no");
  command(IDOK);
  window->shutdown(0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(fileContent().historyCount(), 2u);
  EXPECT_TRUE(tansy::PathEntry(userFolder() + u"/Ruvo_Setting.xml").isFile());
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
}

TEST_F(RuvoBackendTest, AnUnreadableDatabaseIsReportedOnceAndLeftAlone) {
  tansy::PathEntry(userFolder()).createDirectories();
  dir.writeFile(u"UserData/tester/DB.ruvo_bin_10", "garbage");
  open();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind(error_text::kDatabaseLoad, 0), 0u);
  EXPECT_EQ(boxes[0].caption, u"エラー");
  EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_OK));  // no icon
  backend->setting().autoSave_Enable_ExecuteCommand = true;
  backend->database().addCommand({u"x", u"x.exe", u"", u""});
  type(u"x");
  command(IDOK);
  window->shutdown(0);
  EXPECT_EQ(TempDir::readFile(databasePath()), "garbage");
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
}

TEST_F(RuvoBackendTest, TheKeywordManagerEditsTheFileAndTheLauncherReloadsIt) {
  prepare(kCommands);
  open();
  type(u"edi");
  EXPECT_EQ(window->rowCount(), 0u);
  command(ID_KEYWORD_EDIT);
  ASSERT_TRUE(boxes.empty()) << test_support::toUtf8(boxes[0].text);
  EXPECT_TRUE(backend->keywordManagerRunning());
  EXPECT_FALSE(IsWindowVisible(window->hwnd()));
  EXPECT_FALSE(IsWindowEnabled(window->hwnd()));
  // The backup is the launcher's save, before the editor's change (which
  // may already have happened: the stand-in is quick).
  {
    CommandDatabase backup;
    tansy::FileInputStream in(databasePath() + u".bak", tansy::file_share::read);
    readDatabaseFile(in, backup);
    EXPECT_EQ(backup.commandCount(), 3u);
  }

  runLoopUntil([this] { return !backend->keywordManagerRunning(); });
  ASSERT_FALSE(backend->keywordManagerRunning());
  EXPECT_TRUE(IsWindowVisible(window->hwnd()));
  EXPECT_TRUE(IsWindowEnabled(window->hwnd()));
  ASSERT_EQ(window->rowCount(), 1u);
  EXPECT_EQ(rowText(0), u"edited");
  EXPECT_EQ(backend->database().commandCount(), 4u);

  // One argument for the path, in native form, then "/autosave".
  const std::string args = TempDir::readFile(databasePath() + u".args");
  const std::u16string line(reinterpret_cast<const char16_t*>(args.data()), args.size() / 2);
  const std::u16string expected = u"\"" + tansy::backslashPath(databasePath()) + u"\" /autosave";
  ASSERT_GE(line.size(), expected.size());
  EXPECT_EQ(line.substr(line.size() - expected.size()), expected);
}

TEST_F(RuvoBackendTest, AKeywordManagerThatCannotStartLeavesTheWindowUsable) {
  prepare(kCommands);
  open(/*withEditor=*/false);
  command(ID_KEYWORD_EDIT);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind(
                u"キーワードマネージャの起動に失敗しました。\nプロセスの生成に失敗しました。", 0),
            0u)
      << test_support::toUtf8(boxes[0].text);
  EXPECT_EQ(boxes[0].caption, u"エラー");
  EXPECT_TRUE(IsWindowVisible(window->hwnd()));
  EXPECT_TRUE(IsWindowEnabled(window->hwnd()));
  EXPECT_FALSE(backend->keywordManagerRunning());
}

TEST_F(RuvoBackendTest, AHotkeyHeldElsewhereAsksWithMessage146UntilCancelled) {
  // Another holder of the default combination, Ctrl + Shift + S.
  ASSERT_TRUE(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_SHIFT, 'S'));
  hotkey = true;
  answers = {IDRETRY, IDCANCEL};
  open(false);
  UnregisterHotKey(nullptr, 7);
  ASSERT_EQ(boxes.size(), 2u);
  for (const Box& box : boxes) {
    EXPECT_EQ(box.text, u"ホットキーの登録に失敗しまいｓた。\nもう一度登録を行いますか？");
    EXPECT_EQ(box.caption, u"");
    EXPECT_EQ(box.flags & MB_TYPEMASK, static_cast<UINT>(MB_RETRYCANCEL));
  }
  EXPECT_FALSE(backend->hotkeyRegistered());
  // Saved so at shutdown; the tray icon then keeps the window reachable.
  EXPECT_FALSE(backend->setting().hotkeyEnable);
}

TEST_F(RuvoBackendTest, TheFolderTheLauncherCreatesIsTheUsersAlone) {
  open(false);
  backend->database().addCommand({u"a", u"a.exe", u"", u""});
  window->shutdown(0);
  ASSERT_TRUE(tansy::PathEntry(databasePath()).isFile());
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoW(winui::wide(tansy::backslashPath(userFolder())), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                                  &descriptor),
            ERROR_SUCCESS);
  ASSERT_NE(dacl, nullptr);
  // Wine keeps file security as POSIX modes, so only what those can say is
  // checked here: nobody but the named accounts is let in.
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  ASSERT_TRUE(
      AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID users = nullptr;
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS,
                                       0, 0, 0, 0, 0, 0, &users));
  EXPECT_GE(dacl->AceCount, 1);
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(dacl, i, &ace));
    auto* header = static_cast<ACE_HEADER*>(ace);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
    EXPECT_FALSE(EqualSid(sid, everyone)) << i;
    EXPECT_FALSE(EqualSid(sid, users)) << i;
  }
  FreeSid(everyone);
  FreeSid(users);
  LocalFree(descriptor);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
}

void pumpMessages(winui::MessageLoop& loop) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) loop.dispatch(msg);
}

// The settings error box of the start-up runs a modal loop, which delivers
// a log-off to the launcher window before the database has been read; the
// database file must come through byte for byte.
TEST_F(RuvoBackendTest, ALogOffDuringTheStartUpErrorBoxLeavesTheDatabaseAsItWas) {
  prepare(kCommands);
  const std::string before = TempDir::readFile(databasePath());
  const std::string damaged = "\xFF\xFE" + test_support::utf16le(u"<Ap");  // cut short
  dir.writeFile(u"UserData/tester/Ruvo_Setting.xml", damaged);
  onBox = [](HWND owner) {
    SendMessageW(owner, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    SendMessageW(owner, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  };
  open(false);
  onBox = nullptr;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind(error_text::kSettingsLoad, 0), 0u);
  EXPECT_EQ(TempDir::readFile(databasePath()), before);
  // The log-off is carried out once the start-up has finished.
  pumpMessages(loop);
  EXPECT_EQ(window->hwnd(), nullptr);
  EXPECT_EQ(TempDir::readFile(databasePath()), before);
  EXPECT_EQ(fileContent().commandCount(), 3u);
}

// Another program holding the database at log-on (an indexer, a scanner)
// leaves the launcher empty only until the user comes back to it.
TEST_F(RuvoBackendTest, ADatabaseHeldAtStartIsLoadedWhenTheWindowIsShownAgain) {
  prepare(kCommands);
  const std::string before = TempDir::readFile(databasePath());
  HANDLE holder = CreateFileW(winui::wide(tansy::backslashPath(databasePath())), GENERIC_READ, 0,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  open(false);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            std::u16string(error_text::kDatabaseLoad) + u"ストリームが開けませんでした。");
  type(u"no");
  EXPECT_EQ(window->rowCount(), 0u);
  // Still held when the window comes back: tried again without a box.
  ShowWindow(window->hwnd(), SW_HIDE);
  window->toggle();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(window->rowCount(), 0u);

  CloseHandle(holder);
  ShowWindow(window->hwnd(), SW_HIDE);
  window->toggle();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(window->rowCount(), 2u);
  window->shutdown(0);
  EXPECT_EQ(TempDir::readFile(databasePath()), before);
  pumpMessages(loop);
}

// Numbers out of range are clamped where they size things, never in the
// record: the file gets back what the user wrote.
TEST_F(RuvoBackendTest, AnOutOfRangeResultLimitIsWrittenBackUnchanged) {
  prepare(kCommands);
  dir.writeFile(
      u"UserData/tester/Ruvo_Setting.xml",
      "\xFF\xFE" + test_support::utf16le(u"<AppSetting><maxResult value=\"-1\"/></AppSetting>"));
  open(false);
  type(u"n");
  EXPECT_EQ(window->rowCount(), 2u);
  window->shutdown(0);
  const std::u16string written =
      test_support::fromUtf16le(TempDir::readFile(userFolder() + u"/Ruvo_Setting.xml"));
  EXPECT_NE(written.find(u"<maxResult value=\"4294967295\"/>"), std::u16string::npos)
      << test_support::toUtf8(written);
  pumpMessages(loop);
}

// A dialog of this thread other than the launcher window, found while a
// modal loop runs: what the test's timer drives.
HWND g_launcher = nullptr;
std::function<bool(HWND)> g_onDialog;
BOOL CALLBACK findDialog(HWND window, LPARAM found) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (window != g_launcher && std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}
void CALLBACK driveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
  if (dialog != nullptr && g_onDialog && g_onDialog(dialog)) KillTimer(nullptr, timer);
}

// Adding a command moves the indices of the commands after it: the rows
// shown are filled anew, so that they still run what they show.
TEST_F(RuvoBackendTest, ADroppedPathIsAddedSavedAndTheRowsStillRunWhatTheyShow) {
  prepare(kCommands);
  open(false);
  type(u"note");
  ASSERT_EQ(window->rowCount(), 2u);
  ASSERT_EQ(rowText(0), u"notepad");

  g_launcher = window->hwnd();
  g_onDialog = [](HWND dialog) {
    HWND keyword = GetDlgItem(dialog, IDC_ADD_KEYWORD);
    if (keyword == nullptr) return false;
    SetWindowTextW(keyword, L"aaa");
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    return true;
  };
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, driveDialog);
  window->queueDroppedPath(dir.path() + u"/tool.exe");
  pumpMessages(loop);
  KillTimer(nullptr, timer);
  g_onDialog = nullptr;

  EXPECT_TRUE(boxes.empty());
  const CommandDatabase saved = fileContent();
  ASSERT_EQ(saved.commandCount(), 4u);
  EXPECT_EQ(saved.keyword(0), u"aaa");
  EXPECT_EQ(rowText(0), u"notepad");
  command(IDOK);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, u"C:\\windows\\notepad.exe");
  window->shutdown(0);
  pumpMessages(loop);
}

TEST_F(RuvoBackendTest, TheSettingsSheetsOkTakesEffectAtOnce) {
  prepare(kCommands);
  open(false);
  g_launcher = window->hwnd();
  g_onDialog = [](HWND sheet) {
    // Wine's sheet answers FALSE here even when it changed the page.
    PropSheet_SetCurSelByID(sheet, IDD_RESULT_SEARCH_PAGE);
    HWND page = PropSheet_GetCurrentPageHwnd(sheet);
    HWND limit = page != nullptr ? GetDlgItem(page, IDC_SEARCH_MAX_RESULT) : nullptr;
    if (limit == nullptr) return false;
    SetWindowTextW(limit, L"1");
    PropSheet_PressButton(sheet, PSBTN_OK);
    return true;
  };
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, driveDialog);
  command(ID_SETTINGS);
  KillTimer(nullptr, timer);
  g_onDialog = nullptr;
  EXPECT_EQ(backend->setting().maxResult, 1u);
  type(u"no");
  EXPECT_EQ(window->rowCount(), 1u);
  window->shutdown(0);
  pumpMessages(loop);
}

// A mistaken run taught the launcher to put a command first for a text;
// Shift+Delete on that row unlearns it, saved as after a run, and only it.
TEST_F(RuvoBackendTest, ShiftDeleteForgetsTheLearnedChoiceOfTheRow) {
  prepare(kCommands);
  open(false);
  backend->setting().autoSave_Enable_ExecuteCommand = true;
  const auto shiftDelete = [this] {
    test_support::HeldKeys held({VK_SHIFT});
    test_support::pressKey(loop, window->edit(), VK_DELETE);
  };
  // "notes" run from "no" and from "not": it ranks first for both.
  for (const char16_t* text : {u"no", u"not"}) {
    type(text);
    SendMessageW(window->hwnd(), WM_KEYDOWN, VK_DOWN, 0);
    command(IDOK);
  }
  type(u"no");
  ASSERT_EQ(rowText(0), u"notes");

  // With the text selected (as after a run) the key goes to the edit box.
  SendMessageW(window->edit(), EM_SETSEL, 0, -1);
  shiftDelete();
  EXPECT_EQ(fileContent().historyCount(), 2u);

  type(u"no");
  SendMessageW(window->edit(), EM_SETSEL, 2, 2);
  shiftDelete();
  EXPECT_EQ(rowText(0), u"notepad");
  EXPECT_EQ(window->editText(), u"no");
  EXPECT_TRUE(backend->database().pendingUsages(u"no").empty());
  const CommandDatabase saved = fileContent();
  ASSERT_EQ(saved.historyCount(), 1u);
  EXPECT_EQ(saved.historyText(0), u"not");
  type(u"not");
  EXPECT_EQ(rowText(0), u"notes");

  // A row the history did not rank: the key takes its normal course.
  type(u"zi");
  SendMessageW(window->edit(), EM_SETSEL, 2, 2);
  shiftDelete();
  EXPECT_EQ(fileContent().historyCount(), 1u);
  window->shutdown(0);
  pumpMessages(loop);
}

}  // namespace
