// The keyword manager's frame in-process, on a "DB_Filters" folder of its
// own with the filter library, driven through window messages and read back
// from its controls. The file dialogs and message boxes are stood in for,
// except where a real box's modal loop is the point.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <functional>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "command_db/command_list_reader.h"
#include "command_db/command_list_writer.h"
#include "keyword_manager/about_dialog.h"
#include "filters/host/filters_initalizer.h"
#include "keyword_manager/filter_list_dialog.h"
#include "keyword_manager/manager_window.h"
#include "keyword_manager/resources/resource.h"
#include "utility/exception.h"
#include "utility/shell/shell_link.h"
#include "utility/text/char_class.h"
#include "tests/support/key_input.h"
#include "tests/support/temp_dir.h"
#include "utility/file/file_entry.h"
#include "utility/file/path.h"
#include "utility/stream/memory_stream.h"
#include "winui/list_view.h"
#include "winui/text.h"
#include "ruvo_version.h"

namespace {

using db_filter::DataType;

struct FakeServices : WindowServices {
  std::vector<FileDialogRequest> requests;
  std::vector<winui::FileDialogKind> kinds;
  std::optional<FileChoice> answer;
  std::vector<std::u16string> boxes;
  bool realBoxes = false;
  // The questions asked, and the answer; a real box with realBoxes.
  std::vector<std::u16string> questions;
  bool yes = false;
  // The answer to a Yes / No / Cancel question.
  int answer3 = IDCANCEL;
  bool failShortcutReader = false;

  int askYesNoCancel(HWND owner, const std::u16string& text,
                     const std::u16string& caption) override {
    questions.push_back(caption + u": " + text);
    if (realBoxes) return WindowServices::askYesNoCancel(owner, text, caption);
    return answer3;
  }

  bool confirm(HWND owner, const std::u16string& text, const std::u16string& caption) override {
    questions.push_back(caption + u": " + text);
    if (realBoxes) return WindowServices::confirm(owner, text, caption);
    return yes;
  }
  std::unique_ptr<ShortcutReader> shortcutReader() override {
    // As the shell link object's creation fails without COM.
    if (failShortcutReader) throw tansy::WinApiError(u"", 0x800401F0u);
    return WindowServices::shortcutReader();
  }

  std::optional<FileChoice> chooseFile(winui::FileDialogKind kind, HWND,
                                       const FileDialogRequest& request) override {
    kinds.push_back(kind);
    requests.push_back(request);
    return answer;
  }
  void showBox(HWND owner, const std::u16string& text) override {
    boxes.push_back(text);
    if (realBoxes) WindowServices::showBox(owner, text);
  }
};

struct RecordingSettings : SettingsStore {
  ManagerSettings initial;
  std::vector<ManagerSettings> written;
  void read(ManagerSettings& settings) override { settings = initial; }
  void write(const ManagerSettings& settings) override { written.push_back(settings); }
};

// A path in double quotation marks, as the messages and command lines
// write it.
std::u16string inQuotes(const std::u16string& path) {
  std::u16string text(1, u'"');
  text += path;
  text += u'"';
  return text;
}

FilterDatabase sampleList() {
  FilterDatabase list;
  list.commands = {
      {u"notepad", u"C:/Windows/notepad.exe", u"", u"エディタ"},
      {u"メモ", u"C:/Tools/memo.exe", u"-n", u""},
      {u"Calc", u"C:/Windows/calc.exe", u"", u"電卓"},
      {u"web", u"https://example.com/", u"", u""},
  };
  list.history = {{u"no", 0, 1000000000u}, {u"メ", 1, 1000000200u}, {u"c", 2, 1000000300u}};
  return list;
}

std::string nativeBytes(const FilterDatabase& list) {
  tansy::MemoryOutputStream out;
  writeCommandList(list, out);
  return out.bytes();
}

FilterDatabase readNative(const std::string& bytes) {
  tansy::MemoryInputStream in(bytes);
  return readCommandList(in, ListReadMode::KeywordManager);
}

// The first visible dialog-class window (a message box) of a thread.
BOOL CALLBACK findDialogBox(HWND w, LPARAM found) {
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  if (std::wstring(name) == L"#32770" && IsWindowVisible(w)) {
    *reinterpret_cast<HWND*>(found) = w;
    return FALSE;
  }
  return TRUE;
}

class ManagerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    filters = dir.file(u"DB_Filters");
    CreateDirectoryW(winui::wide(filters), nullptr);
    CopyFileW(winui::wide(tansy::backslashPath(tansy::normalizePath(KM_LINTEL_PATH))),
              winui::wide(tansy::backslashPath(filters + u"/Lintel.dll")), FALSE);
    dbPath = dir.writeFile(u"DB.ruvo_bin_10", nativeBytes(sampleList()));
  }
  void TearDown() override {
    window.reset();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
  }

  void start(const std::u16string& filterFolder) {
    auto fake = std::make_unique<FakeServices>();
    services = fake.get();
    window = std::make_unique<ManagerWindow>(loop, GetModuleHandleW(nullptr), filterFolder,
                                             settings, std::move(fake));
    ASSERT_TRUE(window->create());
    window->show(SW_SHOWNORMAL, u"");
    hwnd = window->hwnd();
    list = window->view().list();
  }
  void start() { start(filters); }
  // Started with a command line.
  void startWith(const std::u16string& line) {
    auto fake = std::make_unique<FakeServices>();
    services = fake.get();
    window = std::make_unique<ManagerWindow>(loop, GetModuleHandleW(nullptr), filters, settings,
                                             std::move(fake));
    ASSERT_TRUE(window->create());
    window->show(SW_SHOWNORMAL, line);
    hwnd = window->hwnd();
    list = window->view().list();
  }

  void command(WORD id) { SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  void pressKey(HWND target, WPARAM key) { test_support::pressKey(loop, target, key); }
  void selectRow(int row) {
    winui::list_view::clearSelection(list);
    winui::list_view::select(list, static_cast<std::size_t>(row), true);
  }
  void clickColumn(int column) {
    NMLISTVIEW click{};
    click.hdr.hwndFrom = list;
    click.hdr.idFrom = IDC_COMMAND_LIST;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = column;
    SendMessageW(window->view().hwnd(), WM_NOTIFY, IDC_COMMAND_LIST,
                 reinterpret_cast<LPARAM>(&click));
  }
  void type(int editId, const std::u16string& text) {
    SetWindowTextW(GetDlgItem(window->view().hwnd(), editId), winui::wide(text));
  }
  std::u16string editText(int editId) const {
    return winui::windowText(GetDlgItem(window->view().hwnd(), editId));
  }
  int rowCount() const { return ListView_GetItemCount(list); }
  std::u16string cell(int row, int column) const {
    return winui::list_view::cellText(list, row, column);
  }
  std::vector<std::u16string> keywords() const {
    std::vector<std::u16string> out;
    for (int row = 0; row < rowCount(); ++row) out.push_back(cell(row, 0));
    return out;
  }
  std::u16string status() const { return window->bars().status(); }
  const DataType* typeNamed(const char16_t* name) const {
    for (const DataType* t : window->filters().loadList()) {
      if (t->type_name == name) return t;
    }
    return nullptr;
  }
  std::size_t saveIndexOf(const DataType* type) const {
    return db_filter::Manager::indexOf(window->filters().saveList(), type).value();
  }
  std::vector<std::u16string> recentMenuTexts() const {
    HMENU menu = window->recentFilesMenu();
    std::vector<std::u16string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t buffer[512] = {};
      GetMenuStringW(menu, static_cast<UINT>(i), buffer, 512, MF_BYPOSITION);
      texts.push_back(winui::fromWide(buffer));
    }
    return texts;
  }
  // Posted messages (a close request, the quit message) as they come, until
  // the quit message, within a deadline; true when it came.
  bool pumpUntilQuit(int& code) {
    const DWORD start = GetTickCount();
    MSG msg;
    for (;;) {
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          code = static_cast<int>(msg.wParam);
          return true;
        }
        loop.dispatch(msg);
      }
      const DWORD waited = GetTickCount() - start;
      if (waited >= kDeadlineMs) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, kDeadlineMs - waited, QS_ALLINPUT);
    }
  }
  // From another thread, while a modal loop of the window's thread runs: a
  // close request, sent so that it has reached the frame when this returns.
  void closeThroughTheModalLoop() {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(hwnd, WM_CLOSE, 0, 0, SMTO_NORMAL, kDeadlineMs, &ignored);
  }
  static constexpr DWORD kDeadlineMs = 10000;

  test_support::TempDir dir;
  std::u16string filters;
  std::u16string dbPath;
  winui::MessageLoop loop;
  RecordingSettings settings;
  FakeServices* services = nullptr;
  std::unique_ptr<ManagerWindow> window;
  HWND hwnd = nullptr;
  HWND list = nullptr;
};

TEST_F(ManagerWindowTest, StartsWithAndWithoutFilterLibraries) {
  start(dir.file(u"missing"));
  EXPECT_EQ(u"RuvoKeyEdit", winui::windowText(hwnd));
  EXPECT_EQ(u"Ready", status());
  EXPECT_EQ(2u, window->filters().loadList().size());
  EXPECT_EQ(0, rowCount());
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window->view().hwnd(), IDC_KEYWORD_EDIT)));
  EXPECT_EQ(std::vector<std::u16string>{u"最近使ったファイルはありません。"}, recentMenuTexts());
  EXPECT_TRUE(IsWindowVisible(window->bars().toolbar()));
  EXPECT_TRUE(IsWindowVisible(window->bars().statusBar()));
  EXPECT_EQ(MF_CHECKED, GetMenuState(GetMenu(hwnd), ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
  window.reset();

  start();
  EXPECT_EQ(6u, window->filters().loadList().size());
  EXPECT_EQ(4u, window->filters().saveList().size());
  // The stored widths (the defaults here) replace the view's own first
  // widths of 128 and 512.
  for (int column = 0; column < 4; ++column)
    EXPECT_EQ(150, ListView_GetColumnWidth(list, column)) << column;
}

TEST_F(ManagerWindowTest, OpensAVersion10FileAndEditsARowCommittedByMovingTheSelection) {
  start();
  services->answer = FileChoice{tansy::backslashPath(dbPath), 4};  // ver 1.0 in the load list
  command(ID_FILE_OPEN);
  ASSERT_EQ(1u, services->requests.size());
  EXPECT_EQ(winui::FileDialogKind::open, services->kinds[0]);
  EXPECT_EQ(5u, services->requests[0].selectedType) << "the all-formats entry without a file";
  ASSERT_EQ(4, rowCount());
  // The path as the dialog gave it, backslashes and all.
  EXPECT_EQ(0u,
            status().find(inQuotes(tansy::backslashPath(dbPath)) + u" の読み込みが完了しました。("))
      << testing::PrintToString(status());
  // The file's order: as written, in command order.
  EXPECT_EQ((std::vector<std::u16string>{u"Calc", u"notepad", u"web", u"メモ"}), keywords());
  EXPECT_EQ(u"C:/Windows/calc.exe", cell(0, 1));

  selectRow(1);
  EXPECT_EQ(u"notepad", editText(IDC_KEYWORD_EDIT));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window->view().hwnd(), IDC_KEYWORD_EDIT)));
  type(IDC_KEYWORD_EDIT, u"エディタ");
  type(IDC_COMMENT_EDIT, u"メモ帳");
  EXPECT_EQ(u"notepad", cell(1, 0)) << "written while typing";
  selectRow(3);
  EXPECT_EQ(u"エディタ", cell(1, 0));
  EXPECT_EQ(u"メモ帳", cell(1, 3));
  EXPECT_EQ(u"メモ", editText(IDC_KEYWORD_EDIT));
  EXPECT_TRUE(window->document().database().historyInOrder());

  // Two rows: the fields go empty and disabled.
  winui::list_view::select(list, 0, false);
  EXPECT_EQ(u"", editText(IDC_KEYWORD_EDIT));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window->view().hwnd(), IDC_KEYWORD_EDIT)));
}

TEST_F(ManagerWindowTest, InsertAndDeleteKeysAddAndRemoveCommands) {
  start();
  ASSERT_TRUE(window->document().loadStrict(dbPath, window->filters().native()));
  pressKey(list, VK_INSERT);
  pressKey(list, VK_INSERT);
  ASSERT_EQ(6, rowCount());
  EXPECT_EQ(u"新規コマンド", cell(4, 0));
  EXPECT_EQ(u"新規コマンド", cell(5, 0));
  EXPECT_EQ(u"新規コマンド", editText(IDC_KEYWORD_EDIT));
  EXPECT_EQ(6u, window->document().database().size());

  selectRow(0);
  winui::list_view::select(list, 1, false);
  winui::list_view::select(list, 2, false);
  pressKey(list, VK_DELETE);
  EXPECT_EQ((std::vector<std::u16string>{u"メモ", u"新規コマンド", u"新規コマンド"}), keywords());
  EXPECT_EQ(3u, window->document().database().size());
  EXPECT_EQ(1u, window->document().database().history().size());
  // The menu's commands do the same.
  selectRow(0);
  command(ID_ITEM_DELETE);
  command(ID_ITEM_NEW);
  EXPECT_EQ(3, rowCount());
}

TEST_F(ManagerWindowTest, SortingAColumnNeverReordersTheDatabase) {
  start();
  ASSERT_TRUE(window->document().loadStrict(dbPath, window->filters().native()));
  const FilterDatabase before = window->document().database().toList();
  clickColumn(0);
  EXPECT_EQ((std::vector<std::u16string>{u"メモ", u"web", u"notepad", u"Calc"}), keywords());
  clickColumn(0);
  EXPECT_EQ((std::vector<std::u16string>{u"Calc", u"notepad", u"web", u"メモ"}), keywords());
  clickColumn(2);
  EXPECT_EQ(u"-n", cell(3, 2));
  EXPECT_EQ(before.commands, window->document().database().toList().commands);
}

TEST_F(ManagerWindowTest, SavesAsXmlAndOpensItAgainWithTheSameCommandsAndHistory) {
  start();
  ASSERT_TRUE(window->document().loadStrict(dbPath, window->filters().native()));
  const DataType* xml = typeNamed(u"Ruvo ver 0.2 XMLファイル");
  ASSERT_NE(nullptr, xml);
  const std::u16string xmlPath = dir.file(u"exported.xml");
  services->answer = FileChoice{tansy::backslashPath(xmlPath), saveIndexOf(xml)};
  command(ID_FILE_SAVE_AS);
  ASSERT_EQ(1u, services->requests.size());
  EXPECT_EQ(winui::FileDialogKind::save, services->kinds[0]);
  EXPECT_EQ(saveIndexOf(&window->filters().native()), services->requests[0].selectedType);
  EXPECT_EQ(dbPath, services->requests[0].initialPath);
  EXPECT_EQ(0u,
            status().find(inQuotes(tansy::backslashPath(xmlPath)) + u" の保存が完了しました。("))
      << testing::PrintToString(status());
  EXPECT_EQ(tansy::backslashPath(xmlPath), window->document().currentPath());

  command(ID_FILE_NEW);
  EXPECT_EQ(0, rowCount());
  services->answer = FileChoice{tansy::backslashPath(xmlPath), 5};  // all formats
  command(ID_FILE_OPEN);
  EXPECT_EQ(xml, window->document().currentType());
  const FilterDatabase back = window->document().database().toList();
  const FilterDatabase original = readNative(nativeBytes(sampleList()));
  EXPECT_EQ(original.commands, back.commands);
  ASSERT_EQ(original.history.size(), back.history.size());
  for (std::size_t i = 0; i < back.history.size(); ++i) {
    EXPECT_EQ(original.history[i].text, back.history[i].text);
    EXPECT_EQ(original.history[i].time, back.history[i].time);
    EXPECT_EQ(original.commands[original.history[i].command],
              back.commands[back.history[i].command]);
  }
}

// Paths stay as the user and Windows gave them: what the next dialog starts
// with, what the boxes and the recent files show; one file reached with
// either separator is one recent file.
TEST_F(ManagerWindowTest, PathsKeepTheirBackslashesAndOneFileIsOneRecentFile) {
  // An older run kept the file with "/".
  settings.initial.history.items = {{dbPath, 0x201, u""}};
  startWith(inQuotes(tansy::backslashPath(dbPath)));
  const std::u16string native = tansy::backslashPath(dbPath);
  EXPECT_EQ(std::vector<std::u16string>{native + u"(&0)"}, recentMenuTexts());

  services->answer = FileChoice{native, 4};  // ver 1.0
  command(ID_FILE_OPEN);
  ASSERT_EQ(1u, services->requests.size());
  EXPECT_EQ(native, services->requests[0].initialPath);
  EXPECT_EQ(std::vector<std::u16string>{native + u"(&0)"}, recentMenuTexts());
  command(ID_FILE_SAVE_AS);
  ASSERT_EQ(2u, services->requests.size());
  EXPECT_EQ(native, services->requests[1].initialPath) << "the save dialog takes no \"/\"";

  const std::u16string bad =
      tansy::backslashPath(dir.writeFile(u"bad.ruvo_bin_10", "not a database"));
  services->answer = FileChoice{bad, 4};
  command(ID_FILE_OPEN);
  ASSERT_EQ(1u, services->boxes.size());
  EXPECT_EQ(0u, services->boxes[0].find(inQuotes(bad) + u" の読み込みに失敗しました。（"))
      << testing::PrintToString(services->boxes[0]);
}

TEST_F(ManagerWindowTest, RecentFilesMenuListsNewestFirstAndReopens) {
  start();
  ASSERT_TRUE(window->document().loadStrict(dbPath, window->filters().native()));
  const std::u16string copy = dir.writeFile(u"copy.ruvo_bin_10", nativeBytes(sampleList()));
  ASSERT_TRUE(window->document().loadStrict(copy, window->filters().native()));
  EXPECT_EQ((std::vector<std::u16string>{copy + u"(&0)", dbPath + u"(&1)"}), recentMenuTexts());
  EXPECT_EQ(UINT{ID_FILE_MRU_FIRST}, GetMenuItemID(window->recentFilesMenu(), 0));

  command(ID_FILE_MRU_FIRST + 1);
  EXPECT_EQ(dbPath, window->document().currentPath());
  EXPECT_EQ((std::vector<std::u16string>{dbPath + u"(&0)", copy + u"(&1)"}), recentMenuTexts());
  command(ID_FILE_NEW);
  EXPECT_EQ(2u, recentMenuTexts().size()) << "a new database leaves the recent files";
}

TEST_F(ManagerWindowTest, ADroppedFileIsLoadedWithDetection) {
  start();
  const std::u16string dropped = tansy::backslashPath(dbPath);
  const std::size_t bytes = sizeof(DROPFILES) + (dropped.size() + 2) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::copy(dropped.begin(), dropped.end(), reinterpret_cast<wchar_t*>(header + 1));
  GlobalUnlock(memory);
  SendMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
  EXPECT_EQ(4, rowCount());
  // As the shell gave it.
  EXPECT_EQ(dropped, window->document().currentPath());
  EXPECT_EQ(std::vector<std::u16string>{dropped + u"(&0)"}, recentMenuTexts());
  // Read through the repairing reader, saved back as the native format.
  EXPECT_EQ(&window->filters().native(), window->document().currentType());
}

TEST_F(ManagerWindowTest, NewDatabaseEmptiesTheListAndTheDatabase) {
  start();
  ASSERT_TRUE(window->document().loadStrict(dbPath, window->filters().native()));
  selectRow(0);
  command(ID_FILE_NEW);
  EXPECT_EQ(0, rowCount());
  EXPECT_TRUE(window->document().database().empty());
  EXPECT_TRUE(window->document().database().history().empty());
  EXPECT_EQ(u"", window->document().currentPath());
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window->view().hwnd(), IDC_KEYWORD_EDIT)));
  // Save now asks for a file.
  command(ID_FILE_SAVE);
  EXPECT_EQ(1u, services->requests.size());
}

TEST_F(ManagerWindowTest, BarsToggleAndCloseStoresTheWindowState) {
  start();
  command(ID_VIEW_TOOLBAR);
  EXPECT_FALSE(IsWindowVisible(window->bars().rebar()));
  EXPECT_EQ(0u, GetMenuState(GetMenu(hwnd), ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
  command(ID_VIEW_STATUS_BAR);
  EXPECT_FALSE(IsWindowVisible(window->bars().statusBar()));
  ListView_SetColumnWidth(list, 2, 77);
  RECT normal{};
  GetWindowRect(hwnd, &normal);
  ShowWindow(hwnd, SW_MINIMIZE);

  command(ID_APP_EXIT);
  int code = 0;
  ASSERT_TRUE(pumpUntilQuit(code));
  EXPECT_EQ(1, code);
  ASSERT_EQ(1u, settings.written.size());
  const MainFormInfo& form = settings.written[0].form;
  EXPECT_FALSE(form.showToolBar);
  EXPECT_FALSE(form.showStatusBar);
  EXPECT_EQ(77, form.argsColumn);
  // Minimised: the size it comes back with, not the icon's.
  EXPECT_EQ(normal.right - normal.left, form.width);
  EXPECT_EQ(normal.bottom - normal.top, form.height);
  EXPECT_EQ(nullptr, window->hwnd());
}

// Closing asks about changes that nothing would save, and only then: Yes
// saves (Save As without a file) and closes only when that worked, No
// closes, Cancel keeps the window. An armed autosave saves without a word.
TEST_F(ManagerWindowTest, ClosingAsksToSaveChangesThatWouldBeLost) {
  enum Start { withFile, withAutosave, newDatabase };
  enum Change { none, moveSelection, editRow, insertRow, deleteHistory, editThenSave };
  const struct {
    const char* what;
    Start start;
    Change change;
    int answer;
    std::optional<FileChoice> saveAs;  // the Save As dialog's answer
    bool failingSave;                  // the file cannot be replaced
    bool asked;
    bool closed;
    bool fileSaved;  // the file holds the edit
  } cases[] = {
      {"nothing changed", withFile, none, IDCANCEL, std::nullopt, false, false, true, false},
      {"the selection moved over unedited rows", withFile, moveSelection, IDCANCEL, std::nullopt,
       false, false, true, false},
      {"saved since the edit", withFile, editThenSave, IDCANCEL, std::nullopt, false, false, true,
       true},
      {"the autosave will save", withAutosave, editRow, IDCANCEL, std::nullopt, false, false, true,
       true},
      {"Yes saves to the file", withFile, editRow, IDYES, std::nullopt, false, true, true, true},
      {"No closes without saving", withFile, editRow, IDNO, std::nullopt, false, true, true, false},
      {"Cancel keeps the window", withFile, editRow, IDCANCEL, std::nullopt, false, true, false,
       false},
      {"the deleted history is a change", withFile, deleteHistory, IDNO, std::nullopt, false, true,
       true, false},
      {"Yes with a save that fails", withFile, editRow, IDYES, std::nullopt, true, true, false,
       false},
      {"Yes without a file, Save As cancelled", newDatabase, insertRow, IDYES, std::nullopt, false,
       true, false, false},
      {"Yes without a file, saved as", newDatabase, insertRow, IDYES, FileChoice{u"", 3}, false,
       true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A window kept by the case before goes, with its quit message.
    window.reset();
    MSG left;
    while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {}
    settings.written.clear();
    const std::string original = nativeBytes(sampleList());
    dbPath = dir.writeFile(u"DB.ruvo_bin_10", original);
    const std::u16string savedAs = dir.file(u"saved-as.ruvo_bin_10");
    DeleteFileW(winui::wide(tansy::backslashPath(savedAs)));
    const std::u16string native = tansy::backslashPath(dbPath);
    if (c.start == withAutosave) {
      startWith(inQuotes(native) + u" /autosave");
    } else if (c.start == withFile) {
      startWith(inQuotes(native));
    } else {
      start();
    }
    ASSERT_EQ(c.start == newDatabase ? 0 : 4, rowCount());
    services->answer3 = c.answer;
    switch (c.change) {
      case none:
        break;
      case moveSelection:
        selectRow(0);
        selectRow(1);
        selectRow(2);
        break;
      case editRow:
      case editThenSave:
        selectRow(0);
        type(IDC_KEYWORD_EDIT, u"変更");
        if (c.change == editThenSave) command(ID_FILE_SAVE);
        break;
      case insertRow:
        command(ID_ITEM_NEW);
        break;
      case deleteHistory:
        services->yes = true;
        command(ID_DELETE_HISTORY);
        services->questions.clear();
        break;
    }
    if (c.saveAs) services->answer = FileChoice{tansy::backslashPath(savedAs), c.saveAs->typeIndex};
    if (c.failingSave) {
      // A folder where the file was: it cannot be replaced.
      ASSERT_TRUE(DeleteFileW(winui::wide(native)));
      ASSERT_TRUE(CreateDirectoryW(winui::wide(native), nullptr));
    }
    // Sent, not posted: the whole close has run when it returns.
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    if (c.asked) {
      EXPECT_EQ(std::vector<std::u16string>{u"RuvoKeyEdit: 変更を保存しますか？"},
                services->questions);
    } else {
      EXPECT_TRUE(services->questions.empty()) << testing::PrintToString(services->questions);
    }
    EXPECT_EQ(c.closed, window->hwnd() == nullptr);
    MSG quit{};
    EXPECT_EQ(c.closed, PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE);
    if (c.closed) {
      EXPECT_EQ(1, static_cast<int>(quit.wParam));
      EXPECT_EQ(1u, settings.written.size());
    } else {
      EXPECT_TRUE(settings.written.empty());
      EXPECT_TRUE(IsWindowVisible(hwnd)) << "the window stays as it was";
      EXPECT_EQ(c.start == newDatabase ? 1 : 4, rowCount());
    }
    if (c.failingSave) {
      ASSERT_EQ(1u, services->boxes.size());
      EXPECT_EQ(0u, services->boxes[0].find(inQuotes(native) + u" の書き込みに失敗しました。（"))
          << testing::PrintToString(services->boxes[0]);
      RemoveDirectoryW(winui::wide(native));
      continue;
    }
    const FilterDatabase onDisk = readNative(test_support::TempDir::readFile(dbPath));
    if (c.fileSaved) {
      EXPECT_TRUE(std::any_of(onDisk.commands.begin(), onDisk.commands.end(),
                              [](const Command& command) { return command.keyword == u"変更"; }))
          << "the edit was not saved";
    } else {
      EXPECT_EQ(original, test_support::TempDir::readFile(dbPath));
    }
    if (c.saveAs) {
      const FilterDatabase written = readNative(test_support::TempDir::readFile(savedAs));
      ASSERT_EQ(1u, written.commands.size());
      EXPECT_EQ(u"新規コマンド", written.commands[0].keyword);
    }
  }
}

// At the end of the session the question comes with the query, where a
// Cancel still keeps the session; the end itself then asks nothing.
TEST_F(ManagerWindowTest, TheEndOfTheSessionAsksOnceBeforeItEnds) {
  startWith(inQuotes(tansy::backslashPath(dbPath)));
  selectRow(0);
  type(IDC_KEYWORD_EDIT, u"変更");
  services->answer3 = IDCANCEL;
  EXPECT_EQ(FALSE, SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0));
  ASSERT_EQ(1u, services->questions.size());
  services->answer3 = IDNO;
  EXPECT_EQ(TRUE, SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0));
  ASSERT_EQ(2u, services->questions.size());
  SendMessageW(hwnd, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(2u, services->questions.size());
  EXPECT_EQ(nullptr, window->hwnd());
  EXPECT_EQ(nativeBytes(sampleList()), test_support::TempDir::readFile(dbPath));
}

// The loop can end on a quit message that the frame did not post (its
// value is another's): the run still ends with the program's code, after
// the close sequence with its autosave and the settings.
TEST_F(ManagerWindowTest, ARunEndedByAnotherQuitMessageClosesAndEndsWithItsOwnCode) {
  const std::u16string out = dir.file(u"out.xml");
  for (const int foreign : {0, 1, 7}) {
    SCOPED_TRACE(foreign);
    DeleteFileW(winui::wide(tansy::backslashPath(out)));
    settings.written.clear();
    PostQuitMessage(foreign);
    const int code =
        runKeywordManager(GetModuleHandleW(nullptr), SW_SHOWNORMAL,
                          inQuotes(tansy::backslashPath(dbPath)) + u" /save_path " +
                              inQuotes(tansy::backslashPath(out)) +
                              u" /save_type_name \"Ruvo ver 0.2 XMLファイル\" /autosave",
                          filters, settings);
    EXPECT_EQ(1, code);
    EXPECT_TRUE(tansy::PathEntry(out).isFile()) << "the autosave did not run";
    EXPECT_EQ(1u, settings.written.size());
    MSG left;
    while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {}
  }
}

TEST_F(ManagerWindowTest, StoredStateIsAppliedAtCreation) {
  settings.initial.form.width = 700;
  settings.initial.form.height = 500;
  settings.initial.form.keywordColumn = 90;
  settings.initial.form.showStatusBar = false;
  settings.initial.history.items = {{dbPath, 0x201, u""}};
  start();
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(700, rect.right - rect.left);
  EXPECT_EQ(500, rect.bottom - rect.top);
  EXPECT_EQ(90, ListView_GetColumnWidth(list, 0));
  EXPECT_FALSE(IsWindowVisible(window->bars().statusBar()));
  EXPECT_EQ(std::vector<std::u16string>{dbPath + u"(&0)"}, recentMenuTexts());
}

// The string table's texts: the prompt in the status bar while a menu item
// is highlighted, the tooltip for a toolbar button.
TEST_F(ManagerWindowTest, MenuPromptsAndToolbarTooltips) {
  start();
  HWND bar = window->bars().statusBar();
  SendMessageW(hwnd, WM_MENUSELECT, MAKEWPARAM(ID_FILE_OPEN, MF_STRING),
               reinterpret_cast<LPARAM>(GetMenu(hwnd)));
  EXPECT_TRUE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(u"ファイルからコマンドリストを読み込みます", window->bars().menuPrompt());
  // A submenu has no prompt.
  SendMessageW(hwnd, WM_MENUSELECT, MAKEWPARAM(6, MF_POPUP),
               reinterpret_cast<LPARAM>(GetMenu(hwnd)));
  EXPECT_EQ(u"", window->bars().menuPrompt());
  // Every recent file has the one prompt of the string table.
  for (const WORD id :
       {WORD{ID_FILE_MRU_FIRST}, WORD{ID_FILE_MRU_FIRST + 1}, WORD{ID_FILE_MRU_FIRST + 36},
        WORD{ID_FILE_MRU_FIRST + FileHistory::kMenuLimit - 1}}) {
    SendMessageW(hwnd, WM_MENUSELECT, MAKEWPARAM(id, MF_STRING),
                 reinterpret_cast<LPARAM>(window->recentFilesMenu()));
    EXPECT_EQ(u"最近使ったファイルを開きます。", window->bars().menuPrompt()) << id;
  }
  // The menu closes: back to the status text.
  SendMessageW(hwnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_FALSE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(u"Ready", status());
  wchar_t text[64] = {};
  SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(u"Ready", winui::fromWide(text));

  NMTTDISPINFOW tip{};
  tip.hdr.code = TTN_GETDISPINFOW;
  tip.hdr.idFrom = ID_FILE_SAVE;
  SendMessageW(hwnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
  ASSERT_NE(nullptr, tip.lpszText);
  EXPECT_EQ(u"保存", winui::fromWide(tip.lpszText));
}

TEST_F(ManagerWindowTest, AboutTextAndFilterRows) {
  // The program's own version resource (the test carries the program's),
  // which holds the release's version.
  EXPECT_EQ(u"RuvoKeyEdit Version " RUVO_VERSION_TEXT_U, AboutDialog::aboutText());
  start();
  const auto& table = window->filters().interfaceTable();
  ASSERT_EQ(7u, table.size());
  // In interface order the library's upgrade from ver 0.1 comes after the
  // three formats without a number.
  const auto row = FilterListDialog::rowTexts(table[3]);
  EXPECT_EQ(filters + u"/Lintel.dll", row[0]);
  EXPECT_EQ(u"0", row[1]);
  EXPECT_EQ(u"100", row[2]);
  EXPECT_EQ(u"Ruvo コマンドデータベース ver 0.1", row[3]);
  EXPECT_EQ(u"*.CmdDB;cmd_db", row[4]);
  EXPECT_EQ(u"201", row[5]);
  EXPECT_EQ(u"Ruvo コマンドデータベース ver 1.0", row[6]);
  EXPECT_EQ(u"*.ruvo_bin_10", row[7]);
}

// A failure box's modal loop delivers a close request: the close waits for
// the load to finish, then runs, and the window goes without a crash.
TEST_F(ManagerWindowTest, ACloseRequestDuringAFailureBoxWaitsForTheCommand) {
  start();
  services->realBoxes = true;
  const std::u16string broken = dir.writeFile(u"broken.xml", "not xml at all \x81\xff");
  services->answer = FileChoice{tansy::backslashPath(broken), 1};  // XML, strictly
  const DWORD thread = GetCurrentThreadId();
  std::atomic<bool> closed{false};
  std::thread closer([&] {
    // Wait for the box, ask the frame to close, then press OK.
    for (int i = 0; i < 2000 && !closed; ++i) {
      HWND box = nullptr;
      EnumThreadWindows(thread, findDialogBox, reinterpret_cast<LPARAM>(&box));
      if (box != nullptr) {
        // Returns once the box's modal loop has handed the request to the
        // frame.
        closeThroughTheModalLoop();
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        closed = true;
        return;
      }
      Sleep(10);
    }
  });
  command(ID_FILE_OPEN);
  closer.join();
  ASSERT_TRUE(closed);
  EXPECT_NE(nullptr, window->hwnd()) << "the window went while its command ran";
  ASSERT_EQ(1u, services->boxes.size());
  EXPECT_EQ(0u, services->boxes[0].find(inQuotes(tansy::backslashPath(broken)) +
                                        u" の読み込みに失敗しました。（"))
      << testing::PrintToString(services->boxes[0]);
  int code = 0;
  ASSERT_TRUE(pumpUntilQuit(code));
  EXPECT_EQ(1, code);
  EXPECT_EQ(1u, settings.written.size());
}

// --- the command line, shortcut expansion, history deletion ----------------

TEST_F(ManagerWindowTest, TheCommandLineLoadsAtOnceAndTheCloseSavesBack) {
  startWith(inQuotes(tansy::backslashPath(dbPath)) + u" /autosave");
  EXPECT_EQ(4, rowCount());
  EXPECT_EQ(inQuotes(tansy::backslashPath(dbPath)) + u" の読み込みが完了しました。", status());
  EXPECT_TRUE(services->boxes.empty());
  EXPECT_EQ(std::vector<std::u16string>{tansy::backslashPath(dbPath) + u"(&0)"}, recentMenuTexts());
  selectRow(0);
  type(IDC_KEYWORD_EDIT, u"電卓");
  command(ID_APP_EXIT);
  int code = 0;
  ASSERT_TRUE(pumpUntilQuit(code));
  EXPECT_EQ(1, code);
  const FilterDatabase saved = readNative(test_support::TempDir::readFile(dbPath));
  ASSERT_EQ(4u, saved.commands.size());
  EXPECT_EQ(u"電卓", saved.commands[3].keyword) << "in command order, after the Latin keywords";
  EXPECT_EQ(3u, saved.history.size());
  // The settings written include the file the autosave wrote.
  ASSERT_EQ(1u, settings.written.size());
  EXPECT_EQ(tansy::backslashPath(dbPath), settings.written[0].history.items.back().path);
}

// The caller means the data to be written when the window closes: a
// refused autosave is shown in a box before any edit, then stays in the
// status bar.
TEST_F(ManagerWindowTest, ARefusedAutosaveIsShownInABoxAtStart) {
  startWith(inQuotes(tansy::backslashPath(dbPath)) +
            u" /autosave /save_path out.csv /save_type_name CSV");
  EXPECT_EQ(4, rowCount()) << "the load stays";
  const std::u16string refused =
      u"起動時のパラメータが不正です。(サポートしていない形式でファイルを自動保存しようとしました。"
      u"不正なフォーマットのデータが存在したため、)";
  EXPECT_EQ(std::vector<std::u16string>{refused}, services->boxes);
  EXPECT_EQ(refused, status());
  EXPECT_FALSE(window->document().autosave().armed);
}

TEST_F(ManagerWindowTest, ABadCommandLineIsShownInTheStatusBarOnly) {
  startWith(u"/load_stdinn");
  EXPECT_EQ(
      u"起動時のパラメータが不正です。(未知のオプション \"load_stdinn\"が指定されました。"
      u"不正なフォーマットのデータが存在したため、)",
      status());
  EXPECT_TRUE(services->boxes.empty());
  EXPECT_EQ(0, rowCount());
}

class ExpansionTest : public ManagerWindowTest {
 protected:
  void SetUp() override {
    ManagerWindowTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    CreateDirectoryW(winui::wide(tansy::backslashPath(dir.file(u"tools"))), nullptr);
    CreateDirectoryW(winui::wide(tansy::backslashPath(dir.file(u"links"))), nullptr);
    tool = tansy::backslashPath(dir.writeFile(u"tools/tool.exe", "MZ"));
    makeLink(u"links/tool.lnk", tansy::backslashPath(dir.file(u"tools")));
    // Starts somewhere else than in its program's folder: not expanded.
    makeLink(u"links/elsewhere.lnk", tansy::backslashPath(dir.path()));
    dir.writeFile(u"links/site.url", "[InternetShortcut]\r\nURL = \"https://example.com/\"\r\n");

    FilterDatabase db;
    db.commands = {{u"tool", dir.file(u"links/tool.lnk"), u"-x", u""},
                   {u"elsewhere", dir.file(u"links/elsewhere.lnk"), u"", u""},
                   {u"site", dir.file(u"links/site.url"), u"-a", u"keep"},
                   {u"plain", u"C:/Windows/notepad.exe", u"", u""}};
    db.history = {{u"t", 0, 1000}, {u"to", 0, 2000}, {u"s", 2, 3000}, {u"p", 3, 4000}};
    linksDb = dir.writeFile(u"links.ruvo_bin_10", nativeBytes(db));
  }
  void TearDown() override {
    ManagerWindowTest::TearDown();
    CoUninitialize();
  }
  void makeLink(const std::u16string& name, const std::u16string& folder) {
    tansy::ShellLink link;
    link.setTargetPath(tool);
    link.setWorkingDirectory(folder);
    link.setArguments(u"/n");
    link.setDescription(u"道具");
    link.setShowCommand(SW_SHOWNORMAL);
    link.save(dir.file(name));
  }

  // Runs the menu command while another thread works the dialog it opens.
  void withDialog(WORD id, const std::function<void(HWND dialog, HWND list)>& work) {
    const DWORD thread = GetCurrentThreadId();
    std::atomic<bool> found{false};
    std::thread helper([&] {
      for (int i = 0; i < 3000 && !found; ++i) {
        HWND dialog = nullptr;
        EnumThreadWindows(thread, findDialogBox, reinterpret_cast<LPARAM>(&dialog));
        if (dialog != nullptr && winui::windowText(dialog) == u"ショートカットの展開") {
          found = true;
          work(dialog, GetDlgItem(dialog, IDC_EXPANSION_LIST));
          return;
        }
        Sleep(10);
      }
    });
    command(id);
    helper.join();
    ASSERT_TRUE(found) << "no expansion dialog";
  }
  static std::u16string dialogCell(HWND dialogList, int row, int column) {
    return winui::list_view::cellText(dialogList, row, column);
  }
  static void clickHeader(HWND dialog, HWND dialogList, int column) {
    NMLISTVIEW click{};
    click.hdr.hwndFrom = dialogList;
    click.hdr.idFrom = IDC_EXPANSION_LIST;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = column;
    SendMessageW(dialog, WM_NOTIFY, IDC_EXPANSION_LIST, reinterpret_cast<LPARAM>(&click));
  }
  const Command* commandNamed(const std::u16string& keyword) {
    for (CommandStore::Ref ref : window->document().database().commands()) {
      if (ref->keyword == keyword) return &*ref;
    }
    return nullptr;
  }

  std::u16string tool;
  std::u16string linksDb;
};

TEST_F(ExpansionTest, ARealShortcutIsExpandedAndItsCommandKeepsItsHistory) {
  start();
  ASSERT_TRUE(window->document().loadStrict(linksDb, window->filters().native()));
  std::vector<std::u16string> rows;
  std::u16string before, after, afterDelete;
  int remaining = -1;
  RECT opened{}, shrunk{}, buttonBefore{}, buttonAfter{};
  withDialog(ID_EXPAND_ALL, [&](HWND dialog, HWND dialogList) {
    // Resizable, never smaller than it opened; the buttons keep to the
    // bottom right corner.
    GetWindowRect(dialog, &opened);
    GetWindowRect(GetDlgItem(dialog, IDOK), &buttonBefore);
    SetWindowPos(dialog, nullptr, 0, 0, opened.right - opened.left + 100,
                 opened.bottom - opened.top + 80, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(GetDlgItem(dialog, IDOK), &buttonAfter);
    SetWindowPos(dialog, nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(dialog, &shrunk);
    for (int row = 0; row < ListView_GetItemCount(dialogList); ++row)
      rows.push_back(dialogCell(dialogList, row, 0));
    // Sorted by the new args: the unchanged (empty) first.
    clickHeader(dialog, dialogList, 5);
    winui::list_view::select(dialogList, 0, true);
    before = winui::windowText(GetDlgItem(dialog, IDC_BEFORE_EDIT));
    after = winui::windowText(GetDlgItem(dialog, IDC_AFTER_EDIT));
    // Delete drops the row from the list, not from the database.
    SendMessageW(dialogList, WM_KEYDOWN, VK_DELETE, 0);
    remaining = ListView_GetItemCount(dialogList);
    afterDelete = winui::windowText(GetDlgItem(dialog, IDC_AFTER_EDIT));
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  // In list order (the file's, the command order), one row per expandable
  // command.
  EXPECT_EQ((std::vector<std::u16string>{u"site", u"tool"}), rows);
  EXPECT_EQ(dir.file(u"links/site.url") + u"\r\n-a", before);
  EXPECT_EQ(u"https://example.com/\r\n-a", after);
  EXPECT_EQ(1, remaining);
  EXPECT_EQ(u"", afterDelete);
  EXPECT_EQ(100, buttonAfter.left - buttonBefore.left);
  EXPECT_EQ(80, buttonAfter.top - buttonBefore.top);
  EXPECT_EQ(opened.right - opened.left, shrunk.right - shrunk.left);
  EXPECT_EQ(opened.bottom - opened.top, shrunk.bottom - shrunk.top);

  const Command* expanded = commandNamed(u"tool");
  ASSERT_NE(nullptr, expanded);
  EXPECT_EQ(0, tansy::compareNoCase(tool, expanded->path))
      << testing::PrintToString(expanded->path);
  EXPECT_EQ(u"/n -x", expanded->args);
  EXPECT_EQ(u"道具", expanded->comment);
  // The deleted row's command stays as it was.
  ASSERT_NE(nullptr, commandNamed(u"site"));
  EXPECT_EQ(dir.file(u"links/site.url"), commandNamed(u"site")->path);
  CommandStore& store = window->document().database();
  EXPECT_TRUE(store.historyInOrder());
  EXPECT_EQ(4u, store.history().size());
  for (CommandStore::Ref ref : store.commands()) {
    if (ref->keyword != u"tool") continue;
    const auto block = store.historyOf(ref);
    ASSERT_EQ(2u, block.second - block.first);
    EXPECT_EQ(u"t", store.history()[block.first].text);
    EXPECT_EQ(u"to", store.history()[block.first + 1].text);
  }
  // The main list, in its order, shows the new path.
  EXPECT_EQ((std::vector<std::u16string>{u"elsewhere", u"plain", u"site", u"tool"}), keywords());
  EXPECT_EQ(expanded->path, cell(3, 1));
}

TEST_F(ExpansionTest, OnlyTheSelectedRowsAndCancelChangesNothing) {
  start();
  ASSERT_TRUE(window->document().loadStrict(linksDb, window->filters().native()));
  const FilterDatabase before = window->document().database().toList();
  selectRow(2);
  int rows = -1;
  std::u16string keyword;
  withDialog(ID_EXPAND_SELECTED, [&](HWND dialog, HWND dialogList) {
    rows = ListView_GetItemCount(dialogList);
    keyword = dialogCell(dialogList, 0, 0);
    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(1, rows);
  EXPECT_EQ(u"site", keyword);
  EXPECT_EQ(before.commands, window->document().database().toList().commands);
  EXPECT_EQ(u"-a", commandNamed(u"site")->args);
}

TEST_F(ExpansionTest, WithoutTheShellsLinkObjectABoxSaysSoAndNoDialogOpens) {
  start();
  ASSERT_TRUE(window->document().loadStrict(linksDb, window->filters().native()));
  services->failShortcutReader = true;
  command(ID_EXPAND_ALL);
  ASSERT_EQ(1u, services->boxes.size());
  EXPECT_EQ(tansy::WinApiError(u"", 0x800401F0u).message(), services->boxes[0]);
  EXPECT_NE(nullptr, window->hwnd());
}

TEST_F(ManagerWindowTest, DeletingTheHistoryAsksFirstAndKeepsTheCommands) {
  start();
  ASSERT_TRUE(window->document().loadStrict(dbPath, window->filters().native()));
  services->yes = false;
  command(ID_DELETE_HISTORY);
  ASSERT_EQ(1u, services->questions.size());
  EXPECT_EQ(u"確認: 全ての履歴を削除します。よろしいですか？", services->questions[0]);
  EXPECT_EQ(3u, window->document().database().history().size());
  services->yes = true;
  command(ID_DELETE_HISTORY);
  EXPECT_TRUE(window->document().database().history().empty());
  EXPECT_EQ(4u, window->document().database().size());
  EXPECT_EQ(4, rowCount());
  EXPECT_EQ(u"全ての履歴を削除しました。", status());
  // The recent files are another list.
  EXPECT_EQ(1u, window->settings().history.items.size());
}

// The real question box: a close request that its modal loop delivers
// waits for the answer; then the autosave writes the database without its
// history.
TEST_F(ManagerWindowTest, ACloseDuringTheHistoryQuestionWaitsAndTheAutosaveWritesNoHistory) {
  startWith(inQuotes(dbPath) + u" /autosave");
  ASSERT_EQ(4, rowCount());
  services->realBoxes = true;
  const DWORD thread = GetCurrentThreadId();
  std::atomic<bool> answered{false};
  std::thread answerer([&] {
    for (int i = 0; i < 3000 && !answered; ++i) {
      HWND box = nullptr;
      EnumThreadWindows(thread, findDialogBox, reinterpret_cast<LPARAM>(&box));
      if (box != nullptr && winui::windowText(box) == u"確認") {
        closeThroughTheModalLoop();
        PostMessageW(box, WM_COMMAND, IDYES, 0);
        answered = true;
        return;
      }
      Sleep(10);
    }
  });
  command(ID_DELETE_HISTORY);
  answerer.join();
  ASSERT_TRUE(answered);
  EXPECT_NE(nullptr, window->hwnd()) << "the window went while its question was open";
  int code = 0;
  ASSERT_TRUE(pumpUntilQuit(code));
  EXPECT_EQ(1, code);
  const FilterDatabase saved = readNative(test_support::TempDir::readFile(dbPath));
  EXPECT_EQ(4u, saved.commands.size());
  EXPECT_TRUE(saved.history.empty());
}

}  // namespace
