// The launcher window in-process: created from template 129 with a fake
// backend, driven through window messages and read back from its controls.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "launcher/launcher_app.h"
#include "launcher/launcher_window.h"
#include "launcher/resources/resource.h"
#include "tests/launcher/null_backend.h"
#include "tests/support/key_input.h"
#include "winui/text.h"

namespace {

struct FakeBackend : NullBackend {
  std::vector<ResultRow> commands;
  std::vector<std::string> calls;
  std::vector<std::u16string> searched;
  struct Run {
    std::uint32_t item;
    bool withHistory;
    std::u16string text;
  };
  std::vector<Run> runs;
  struct Open {
    std::u16string target;
    std::u16string verb;
  };
  std::vector<Open> opened;
  std::vector<std::u16string> added;
  bool sessionEnding = false;
  bool keywordManagerRuns = false;

  void load(LauncherView& view, const SettingRect& defaultPosition) override {
    calls.push_back("load");
    NullBackend::load(view, defaultPosition);
  }
  void start(LauncherView&) override { calls.push_back("start"); }
  std::vector<ResultRow> search(const std::u16string& text) override {
    searched.push_back(text);
    std::vector<ResultRow> rows;
    if (text.empty()) return rows;
    for (const ResultRow& row : commands) {
      if (row.text.compare(0, text.size(), text) == 0) rows.push_back(row);
    }
    return rows;
  }
  std::u16string commandPath(std::uint32_t item) const override {
    for (const ResultRow& row : commands) {
      if (row.item == item) return row.iconPath;
    }
    return {};
  }
  void runCommand(LauncherView&, std::uint32_t item, bool withHistory,
                  const std::u16string& text) override {
    runs.push_back({item, withHistory, text});
  }
  void openFolder(LauncherView&, const std::u16string& target,
                  const std::u16string& verb) override {
    opened.push_back({target, verb});
  }
  void startKeywordManager(LauncherView&) override { calls.push_back("keyword manager"); }
  void showSettings(LauncherView&) override { calls.push_back("settings"); }
  void addCommand(LauncherView&, const std::u16string& path) override { added.push_back(path); }
  bool redirectToggle() override {
    if (keywordManagerRuns) calls.push_back("manager to the front");
    return keywordManagerRuns;
  }
  void taskbarCreated(LauncherView&) override { calls.push_back("taskbar"); }
  void environmentChanged() override { calls.push_back("environment"); }
  void mergePendingHistory() override { calls.push_back("merge"); }
  void stop(LauncherView&) override { calls.push_back("stop"); }
  void storeWindowPosition(const SettingRect& rect) override {
    calls.push_back("position");
    NullBackend::storeWindowPosition(rect);
  }
  void save(bool ending) override {
    calls.push_back("save");
    sessionEnding = ending;
  }
};

std::u16string repeated(char16_t c, std::size_t n) { return std::u16string(n, c); }

class LauncherWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    auto fake = std::make_unique<FakeBackend>();
    backend = fake.get();
    backend->commands = {
        {0, u"nodejs", u"", u""},
        {1, u"notepad", u"C:/windows/notepad.exe", u"エディタ"},
        {2, u"notes", u"", repeated(u'c', 100)},
        {3, u"nothing", u"", u""},
        {4, u"zip", u"", u""},
    };
    owner = createHiddenOwner(GetModuleHandleW(nullptr));
    window = std::make_unique<LauncherWindow>(loop, GetModuleHandleW(nullptr), std::move(fake));
    ASSERT_TRUE(window->create(owner));
    hwnd = window->hwnd();
    ShowWindow(hwnd, SW_SHOWNORMAL);
  }
  void TearDown() override {
    window.reset();
    DestroyWindow(owner);
  }

  void type(const char16_t* text) {
    SetWindowTextW(window->edit(), reinterpret_cast<const wchar_t*>(text));
  }

  void pressKey(HWND target, WPARAM key) { test_support::pressKey(loop, target, key); }

  int windowHeight() const {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect.bottom - rect.top;
  }
  RECT listRect() const {
    RECT rect{};
    GetWindowRect(window->list(), &rect);
    return rect;
  }
  int rowHeight() const {
    RECT bounds{};
    ListView_GetItemRect(window->list(), 0, &bounds, LVIR_BOUNDS);
    return bounds.bottom - bounds.top;
  }
  std::u16string rowText(int row) const {
    wchar_t buffer[64] = {};
    ListView_GetItemText(window->list(), row, 0, buffer, 64);
    return winui::fromWide(buffer);
  }
  LPARAM rowItem(int row) const {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    ListView_GetItem(window->list(), &item);
    return item.lParam;
  }
  std::u16string caption() const { return winui::windowText(hwnd); }

  winui::MessageLoop loop;
  FakeBackend* backend = nullptr;
  HWND owner = nullptr;
  std::unique_ptr<LauncherWindow> window;
  HWND hwnd = nullptr;
};

TEST_F(LauncherWindowTest, StartsAsOneLineWithTheCaptionAndNoTaskbarButton) {
  EXPECT_EQ(backend->calls, (std::vector<std::string>{"load", "start"}));
  EXPECT_EQ(caption(), u"Ruvo");
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), owner);
  EXPECT_EQ(windowHeight(), window->fixedHeight());
  // No rows: the list is its frame only. (The frame is measured on a taller
  // list: some systems report a client area for a window smaller than its
  // frame.)
  const RECT list = listRect();
  SetWindowPos(window->list(), nullptr, 0, 0, list.right - list.left, 100,
               SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  GetClientRect(window->list(), &client);
  EXPECT_EQ(list.bottom - list.top, 100 - (client.bottom - client.top));
  // The minimise, maximise and restore items are gone; ours are there.
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  EXPECT_EQ(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(ID_KEYWORD_EDIT));
  EXPECT_EQ(GetMenuItemID(menu, 1), static_cast<UINT>(ID_SETTINGS));
  EXPECT_EQ(GetMenuItemID(menu, GetMenuItemCount(menu) - 1), static_cast<UINT>(ID_APP_EXIT));
}

TEST_F(LauncherWindowTest, TypingFillsRowsAndTheWindowGrowsAndShrinksWithThem) {
  const int oneLine = windowHeight();
  type(u"no");
  EXPECT_EQ(backend->searched.back(), u"no");
  ASSERT_EQ(window->rowCount(), 4u);
  EXPECT_EQ(rowText(0), u"nodejs");
  EXPECT_EQ(rowText(3), u"nothing");
  EXPECT_EQ(rowItem(1), 1);
  EXPECT_EQ(window->selectedRow(), 0);
  const int row = rowHeight();
  ASSERT_GT(row, 0);
  EXPECT_EQ(windowHeight(), oneLine + 4 * row);
  RECT client{};
  GetClientRect(window->list(), &client);
  EXPECT_EQ(client.bottom - client.top, 4 * row);

  type(u"note");
  EXPECT_EQ(window->rowCount(), 2u);
  EXPECT_EQ(windowHeight(), oneLine + 2 * row);
  type(u"");
  EXPECT_EQ(window->rowCount(), 0u);
  EXPECT_EQ(windowHeight(), oneLine);
}

TEST_F(LauncherWindowTest, RowsStopAtTheLimit) {
  backend->settings.maxResult = 2;
  type(u"no");
  EXPECT_EQ(window->rowCount(), 2u);
  backend->settings.maxResult = 0;
  type(u"not");
  EXPECT_EQ(window->rowCount(), 0u);
}

TEST_F(LauncherWindowTest, UpAndDownMoveTheSelectionWithinTheRows) {
  type(u"no");  // four rows, row 0 selected
  struct Step {
    WPARAM key;
    int expected;
  } steps[] = {{VK_UP, 0}, {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_DOWN, 3}, {VK_DOWN, 3}, {VK_UP, 2}};
  for (const Step& step : steps) {
    pressKey(window->edit(), step.key);
    EXPECT_EQ(window->selectedRow(), step.expected);
  }
  // Nothing selected: Up does nothing, Down selects the first row.
  ListView_SetItemState(window->list(), -1, 0, LVIS_SELECTED);
  pressKey(window->edit(), VK_UP);
  EXPECT_EQ(window->selectedRow(), -1);
  pressKey(window->edit(), VK_DOWN);
  EXPECT_EQ(window->selectedRow(), 0);
}

TEST_F(LauncherWindowTest, EnterRunsTheSelectedRowWithHistoryAndSelectsTheText) {
  type(u"no");
  pressKey(window->edit(), VK_DOWN);
  pressKey(window->edit(), VK_RETURN);
  ASSERT_EQ(backend->runs.size(), 1u);
  EXPECT_EQ(backend->runs[0].item, 1u);
  EXPECT_TRUE(backend->runs[0].withHistory);
  EXPECT_EQ(backend->runs[0].text, u"no");
  DWORD start = 1, end = 0;
  SendMessageW(window->edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 2u);
  EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(LauncherWindowTest, EnterWithoutRowsDoesNothing) {
  pressKey(window->edit(), VK_RETURN);
  EXPECT_TRUE(backend->runs.empty());
}

TEST_F(LauncherWindowTest, ImeEnterNeverRunsACommand) {
  // Even a binding on the code the IME sends must not run: the guard, not
  // the table, stops it.
  KeyBinding ime;
  ime.key.keyCode = VK_PROCESSKEY;
  ime.opType = Operation::OpenItem;
  backend->settings.activeKeyTable.insert(backend->settings.activeKeyTable.begin(), ime);
  type(u"no");
  pressKey(window->edit(), VK_PROCESSKEY);
  EXPECT_TRUE(backend->runs.empty());
}

TEST_F(LauncherWindowTest, AMatchedBindingConsumesItsKeyOnce) {
  KeyBinding f5;
  f5.key.keyCode = VK_F5;
  f5.opType = Operation::OpenItemFolder;
  backend->settings.activeKeyTable = {f5};
  type(u"not");
  pressKey(window->edit(), VK_F5);
  // Run by the filter and consumed there: the edit box never saw it.
  ASSERT_EQ(backend->opened.size(), 1u);
  EXPECT_EQ(backend->opened[0].target, u"C:/windows/notepad.exe");
  EXPECT_EQ(backend->opened[0].verb, u"");
}

// Built-in bindings whose operations cannot run here still consume their
// key, and say why in the caption: Ctrl+Enter must not reach the dialog
// manager (which would take it for IDOK and run the row), Tab must not move
// the focus out of the edit box.
TEST_F(LauncherWindowTest, BuiltInKeysOfOperationsThatCannotRunShowTheirCaptionError) {
  const struct {
    const char* what;
    std::initializer_list<int> modifiers;
    WPARAM key;
    const char16_t* caption;
  } cases[] = {
      // The selected row's command has no path: nothing to hand over.
      {"Ctrl+Enter",
       {VK_CONTROL},
       VK_RETURN,
       u"選択中の項目はファイル、又はフォルダではありません"},
      {"Tab", {}, VK_TAB, u"選択中の項目はフォルダではありません"},
      {"Shift+Backspace", {VK_SHIFT}, VK_BACK, u"これ以上、上のフォルダは存在しません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    type(u"no");
    SetFocus(window->edit());
    {
      test_support::HeldKeys held(c.modifiers);
      pressKey(window->edit(), c.key);
    }
    EXPECT_TRUE(backend->runs.empty());
    EXPECT_EQ(caption(), c.caption);
    EXPECT_EQ(GetFocus(), window->edit());
    EXPECT_EQ(window->editText(), u"no");
    SendMessageW(hwnd, WM_TIMER, LauncherWindow::kCaptionTimer, 0);
  }
}

TEST_F(LauncherWindowTest, AMinimisedWindowIsRestoredWheneverItIsShown) {
  ShowWindow(hwnd, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(hwnd));
  window->toggle();
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_TRUE(IsWindowVisible(hwnd));

  ShowWindow(hwnd, SW_MINIMIZE);
  SendMessageW(hwnd, RegisterWindowMessageW(LauncherWindow::kShowRequestName), 0, 0);
  EXPECT_FALSE(IsIconic(hwnd));

  ShowWindow(hwnd, SW_MINIMIZE);
  window->hideForKeywordManager();
  window->showAfterKeywordManager();
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_TRUE(IsWindowEnabled(hwnd));
}

TEST_F(LauncherWindowTest, DoubleClickRunsWithoutHistory) {
  type(u"no");
  ListView_SetItemState(window->list(), 2, LVIS_SELECTED | LVIS_FOCUSED,
                        LVIS_SELECTED | LVIS_FOCUSED);
  RECT bounds{};
  ListView_GetItemRect(window->list(), 2, &bounds, LVIR_LABEL);
  SendMessageW(window->list(), WM_LBUTTONDBLCLK, MK_LBUTTON,
               MAKELPARAM(bounds.left + 2, (bounds.top + bounds.bottom) / 2));
  ASSERT_EQ(backend->runs.size(), 1u);
  EXPECT_EQ(backend->runs[0].item, 2u);
  EXPECT_FALSE(backend->runs[0].withHistory);
}

TEST_F(LauncherWindowTest, EscapeAndCloseHideTheWindowOnly) {
  pressKey(window->edit(), VK_ESCAPE);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  ShowWindow(hwnd, SW_SHOW);
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(std::count(backend->calls.begin(), backend->calls.end(), "save"), 0);
}

TEST_F(LauncherWindowTest, CaptionErrorShowsTheStringUntilTimerTwo) {
  window->showCaptionError(IDS_NOT_A_FOLDER);
  EXPECT_EQ(caption(), u"選択中の項目はフォルダではありません");
  SendMessageW(hwnd, WM_TIMER, LauncherWindow::kCaptionTimer, 0);
  EXPECT_EQ(caption(), u"Ruvo");
  // The timer was killed by its handler.
  EXPECT_FALSE(KillTimer(hwnd, LauncherWindow::kCaptionTimer));
}

TEST_F(LauncherWindowTest, TooltipsFollowTheRowsAndCutTheCommentAt79) {
  type(u"no");  // notepad and notes have comments
  EXPECT_EQ(SendMessageW(window->tooltip(), TTM_GETTOOLCOUNT, 0, 0), 2);
  type(u"notes");
  EXPECT_EQ(SendMessageW(window->tooltip(), TTM_GETTOOLCOUNT, 0, 0), 1);
  type(u"nod");
  EXPECT_EQ(SendMessageW(window->tooltip(), TTM_GETTOOLCOUNT, 0, 0), 0);

  type(u"no");
  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = window->tooltip();
  info.hdr.idFrom = 1;
  info.hdr.code = TTN_GETDISPINFOW;
  info.lParam = 2;
  SendMessageW(window->list(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&info));
  ASSERT_EQ(info.lpszText, info.szText);
  EXPECT_EQ(winui::fromWide(info.lpszText), repeated(u'c', 79));
  info.lParam = 1;
  SendMessageW(window->list(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(winui::fromWide(info.lpszText), u"エディタ");
}

TEST_F(LauncherWindowTest, DroppedPathMessageCarriesNoPointer) {
  // Anyone may post WM_APP + 2; with nothing queued it does nothing.
  SendMessageW(hwnd, LauncherWindow::kTakeDroppedPath, 0x1234, 0x5678);
  EXPECT_TRUE(backend->added.empty());
  window->queueDroppedPath(u"C:/tools/a.exe");
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) loop.dispatch(msg);
  SendMessageW(hwnd, LauncherWindow::kTakeDroppedPath, 0, 0);
  EXPECT_EQ(backend->added, (std::vector<std::u16string>{u"C:/tools/a.exe"}));
}

TEST_F(LauncherWindowTest, CommandsAndSystemCommandsReachTheBackend) {
  SendMessageW(hwnd, WM_COMMAND, ID_KEYWORD_EDIT, 0);
  SendMessageW(hwnd, WM_SYSCOMMAND, ID_SETTINGS, 0);
  wchar_t environment[] = L"Environment";
  SendMessageW(hwnd, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(environment));
  EXPECT_EQ(SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_EQ(backend->calls, (std::vector<std::string>{"load", "start", "keyword manager",
                                                      "settings", "environment", "merge"}));
}

TEST_F(LauncherWindowTest, TaskbarRestartAndTheShowRequestOfASecondStart) {
  SendMessageW(hwnd, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_EQ(backend->calls.back(), "taskbar");

  const UINT showRequest = RegisterWindowMessageW(LauncherWindow::kShowRequestName);
  DWORD lockBefore = 0;
  SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &lockBefore, 0);
  ShowWindow(hwnd, SW_HIDE);
  SendMessageW(hwnd, showRequest, 0, 0);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  // Asked again while shown (and perhaps in front), it stays shown.
  SendMessageW(hwnd, showRequest, 0, 0);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  // Bringing it forward leaves the system's foreground lock as it was.
  DWORD lockAfter = 0;
  SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &lockAfter, 0);
  EXPECT_EQ(lockAfter, lockBefore);

  // While the keyword manager runs, its window is brought forward instead.
  ShowWindow(hwnd, SW_HIDE);
  backend->keywordManagerRuns = true;
  SendMessageW(hwnd, showRequest, 0, 0);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(backend->calls.back(), "manager to the front");
}

// The dialog manager scales the controls for the new DPI after the window
// has taken its new size; widths laid out later start from the scaled ones.
TEST_F(LauncherWindowTest, AfterADpiChangeTheScaledControlsAreTheLayoutReference) {
  HWND ok = GetDlgItem(hwnd, IDOK);
  RECT button{};
  GetWindowRect(ok, &button);
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&button), 2);
  const int scaled = 2 * (button.right - button.left);
  RECT suggested{};
  GetWindowRect(hwnd, &suggested);
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
  // What the dialog manager does for a doubled DPI, for the button alone.
  SetWindowPos(ok, nullptr, button.right - scaled, button.top, scaled, button.bottom - button.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) loop.dispatch(msg);
  SetWindowPos(hwnd, nullptr, 0, 0, suggested.right - suggested.left + 40,
               suggested.bottom - suggested.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetWindowRect(ok, &button);
  EXPECT_EQ(button.right - button.left, scaled);
}

TEST_F(LauncherWindowTest, ADpiChangeTakesTheSuggestedPlaceAndMeasuresTheRowsAgain) {
  type(u"no");
  ASSERT_EQ(window->rowCount(), 4u);
  const int height = windowHeight();
  // The system suggests the rectangle scaled for the new monitor (here
  // the same DPI, so the same height); the rows are measured again.
  RECT suggested{30, 40, 530, 40 + height};
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) loop.dispatch(msg);
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left, 30);
  EXPECT_EQ(rect.top, 40);
  EXPECT_EQ(rect.right, 530);
  EXPECT_EQ(windowHeight(), height);
  EXPECT_EQ(window->fixedHeight(), height);
  EXPECT_EQ(ListView_GetColumnWidth(window->list(), 0), [&] {
    RECT client{};
    GetClientRect(window->list(), &client);
    return static_cast<int>(client.right);
  }());
}

TEST_F(LauncherWindowTest, CancelledLogOffKeepsRunningAndRealOneShutsDownInOrder) {
  SendMessageW(hwnd, WM_ENDSESSION, FALSE, 0);
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(std::count(backend->calls.begin(), backend->calls.end(), "save"), 0);

  SendMessageW(hwnd, WM_ENDSESSION, TRUE, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(backend->calls,
            (std::vector<std::string>{"load", "start", "stop", "position", "save"}));
  EXPECT_TRUE(backend->sessionEnding);
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(LauncherWindowTest, ExitCommandShutsDownOnceAndStoresTheRectangle) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  SendMessageW(hwnd, WM_COMMAND, ID_APP_EXIT, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  const SettingRect stored = backend->settings.windowPosition;
  EXPECT_EQ(stored, (SettingRect{rect.left, rect.top, rect.right, rect.bottom}));
  EXPECT_FALSE(backend->sessionEnding);
  window->shutdown(3);  // a second shutdown is ignored
  EXPECT_EQ(std::count(backend->calls.begin(), backend->calls.end(), "save"), 1);
}

TEST_F(LauncherWindowTest, HeightIsLockedAndWidthHasAMinimum) {
  MINMAXINFO info{};
  info.ptMaxTrackSize = {5000, 5000};
  SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 100);
  EXPECT_EQ(info.ptMinTrackSize.y, window->fixedHeight());
  EXPECT_EQ(info.ptMaxTrackSize.y, window->fixedHeight());

  RECT rect{};
  GetWindowRect(hwnd, &rect);
  const int midX = (rect.left + rect.right) / 2;
  const int midY = (rect.top + rect.bottom) / 2;
  struct Probe {
    POINT point;
    LRESULT expected;
  } probes[] = {
      {{midX, rect.bottom - 1}, HTBORDER},
      {{rect.left, rect.bottom - 1}, HTLEFT},
      {{rect.right - 1, rect.top}, HTRIGHT},
      {{rect.right - 1, midY}, HTRIGHT},
  };
  for (const Probe& probe : probes) {
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(probe.point.x, probe.point.y)),
              probe.expected)
        << probe.point.x << "," << probe.point.y;
  }
}

TEST_F(LauncherWindowTest, WideningMovesTheButtonAndStretchesEditListAndColumn) {
  type(u"no");
  RECT button{};
  GetWindowRect(GetDlgItem(hwnd, IDOK), &button);
  RECT edit{};
  GetWindowRect(window->edit(), &edit);
  const RECT list = listRect();
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  const int height = window->fixedHeight();
  MoveWindow(hwnd, rect.left, rect.top, rect.right - rect.left + 80, height + 40, TRUE);

  RECT button2{};
  GetWindowRect(GetDlgItem(hwnd, IDOK), &button2);
  EXPECT_EQ(button2.left, button.left + 80);
  RECT edit2{};
  GetWindowRect(window->edit(), &edit2);
  EXPECT_EQ(edit2.right - edit2.left, edit.right - edit.left + 80);
  const RECT list2 = listRect();
  EXPECT_EQ(list2.right - list2.left, list.right - list.left + 80);
  EXPECT_EQ(list2.bottom - list2.top, list.bottom - list.top);
  EXPECT_EQ(windowHeight(), height);  // the height stays locked
  RECT client{};
  GetClientRect(window->list(), &client);
  EXPECT_EQ(ListView_GetColumnWidth(window->list(), 0), client.right);
}

}  // namespace
