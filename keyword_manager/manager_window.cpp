// The frame's creation, commands, recent-files menu, drop and close. The
// client area is CommandEditView's.
#include "keyword_manager/manager_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "keyword_manager/about_dialog.h"
#include "filters/host/filters_initalizer.h"
#include "keyword_manager/core/system_health_probe.h"
#include "keyword_manager/expansion_dialog.h"
#include "keyword_manager/filter_list_dialog.h"
#include "keyword_manager/resources/resource.h"
#include "keyword_manager/shell_shortcut_reader.h"
#include "keyword_manager/thread_shortcut_reader.h"
#include "utility/exception.h"
#include "utility/file/path.h"
#include "utility/stream/std_stream.h"
#include "winui/text.h"
#include "utility/text/value_conversion.h"

namespace {

// Position of the recent-files submenu in the file menu.
constexpr int kRecentFilesPosition = 6;
const std::vector<int> kToolbarButtons = {
    ID_FILE_OPEN, ID_FILE_SAVE,   winui::FrameBars::kSeparator,
    ID_ITEM_NEW,  ID_ITEM_DELETE, winui::FrameBars::kSeparator,
    ID_APP_ABOUT};

constexpr char16_t kGoneFromDatabase[] = u"選んだコマンドはもうデータベースにありません。";

// A window that takes no input while a modal loop of another one runs.
class DisabledWhile {
 public:
  // A null window is accepted because the health check has no window until it is first opened.
  explicit DisabledWhile(HWND window) : window_(window) {
    if (window_ != nullptr) EnableWindow(window_, FALSE);
  }
  // The window may have been destroyed during the modal loop, hence the IsWindow test. It is
  // enabled whatever its state was before, so two of these scopes must not nest over one window:
  // the inner one would enable it too early.
  ~DisabledWhile() {
    if (window_ != nullptr && IsWindow(window_)) EnableWindow(window_, TRUE);
  }
  // A copy would enable the window a second time, possibly while the modal loop still runs.
  DisabledWhile(const DisabledWhile&) = delete;
  DisabledWhile& operator=(const DisabledWhile&) = delete;

 private:
  HWND window_;
};

}  // namespace

std::optional<FileChoice> WindowServices::chooseFile(winui::FileDialogKind kind, HWND owner,
                                                     const FileDialogRequest& request) {
  // The dialog takes no "/" in its file name (a path read from an older
  // history may still have them).
  const std::optional<winui::FileDialogAnswer> answer = winui::runFileDialog(
      kind, owner, ManagerDocument::dialogFilterText(request.types), request.selectedType,
      tansy::backslashPath(request.initialPath), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
  if (!answer) return std::nullopt;
  return FileChoice{answer->path, answer->filter};
}

void WindowServices::showBox(HWND owner, const std::u16string& text) {
  MessageBoxW(owner, winui::wide(text), L"", MB_OK);
}

bool WindowServices::confirm(HWND owner, const std::u16string& text,
                             const std::u16string& caption) {
  return MessageBoxW(owner, winui::wide(text), winui::wide(caption),
                     MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

int WindowServices::askYesNoCancel(HWND owner, const std::u16string& text,
                                   const std::u16string& caption) {
  const int answer = MessageBoxW(owner, winui::wide(text), winui::wide(caption),
                                 MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  return answer == IDYES || answer == IDNO ? answer : IDCANCEL;
}

std::unique_ptr<ShortcutReader> WindowServices::shortcutReader() {
  return std::make_unique<ShellShortcutReader>();
}

HealthCheckWorker::ProbeMaker WindowServices::healthProbeMaker() {
  // The lambda captures nothing. It can therefore run on the worker's thread without touching this
  // object or the window, and the shortcut reader is constructed on that thread too.
  return []() -> std::unique_ptr<HealthProbe> {
    return std::make_unique<SystemHealthProbe>(std::make_unique<ThreadShortcutReader>());
  };
}

// The close is posted, not carried out here, because the command that held the scope is still on
// the stack and may be using what closing destroys. With nested scopes busy_ goes from 2 to 1
// without effect, and the step from 1 to 0 delivers the request.
ManagerWindow::BusyScope::~BusyScope() {
  if (--window_.busy_ == 0 && window_.closePending_ && window_.hwnd() != nullptr) {
    window_.closePending_ = false;
    PostMessageW(window_.hwnd(), WM_CLOSE, 0, 0);
  }
}

ManagerWindow::ManagerWindow(winui::MessageLoop& loop, HINSTANCE instance,
                             const std::u16string& filtersFolder, SettingsStore& settingsStore,
                             std::unique_ptr<WindowServices> services)
    : loop_(loop),
      instance_(instance),
      settingsStore_(settingsStore),
      services_(services ? std::move(services) : std::make_unique<WindowServices>()),
      filters_(db_filter::FiltersInitalizer(filtersFolder).interfaces()),
      document_(filters_, settings_.history, *this),
      view_(document_.database()),
      healthCheck_(loop_, *this) {}

ManagerWindow::~ManagerWindow() {
  if (registered_) loop_.removeMessageFilter(this);
  // While the handlers still exist (see winui::Window).
  destroy();
  // The icon was loaded without LR_SHARED, so this object owns it. It is freed after destroy(),
  // when no window shows it any more.
  if (icon_ != nullptr) DestroyIcon(icon_);
}

bool ManagerWindow::create() {
  try {
    settingsStore_.read(settings_);
  } catch (...) {
    // The settings reader reports its own failures; the defaults stay.
  }
  icon_ = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 0,
                                        0, LR_DEFAULTSIZE | LR_DEFAULTCOLOR));
  const std::u16string title = winui::loadString(instance_, IDR_MAINFRAME);
  const MainFormInfo& form = settings_.form;
  // 0x80000000 is CW_USEDEFAULT: the system chooses the size.
  return winui::Window::create(
             instance_, kClassName, winui::wide(title), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
             CW_USEDEFAULT, CW_USEDEFAULT, form.width, form.height, nullptr,
             LoadMenuW(instance_, MAKEINTRESOURCEW(IDR_MAINFRAME)), icon_) != nullptr;
}

void ManagerWindow::show(int showCommand, std::u16string_view commandLine) {
  ShowWindow(hwnd(), showCommand);
  // Paints the frame now, since the start-up step below may keep the thread busy before the
  // message loop runs.
  UpdateWindow(hwnd());
  // The start-up step can show a box whose modal loop delivers messages. The scope makes a close
  // wait and refuses commands until the step is over.
  BusyScope busy(*this);
  try {
    // Standard input, when the command line names it, as raw bytes.
    document_.startUp(commandLine, []() -> std::unique_ptr<tansy::InputStream> {
      return std::make_unique<tansy::StdInputStream>();
    });
  } catch (...) {
    showFailure(tansy::currentExceptionMessage());
  }
}

bool ManagerWindow::onCreate() {
  if (!bars_.create(hwnd(), instance_, IDR_MAINFRAME, kToolbarButtons,
                    winui::loadString(instance_, IDS_IDLE_MESSAGE))) {
    return false;
  }
  if (!view_.create(instance_, hwnd())) return false;
  const MainFormInfo& form = settings_.form;
  view_.setColumnWidths({form.keywordColumn, form.pathColumn, form.argsColumn, form.commentColumn});
  ShowWindow(view_.hwnd(), SW_SHOW);
  accelerators_ = LoadAcceleratorsW(instance_, MAKEINTRESOURCEW(IDR_MAINFRAME));
  bars_.showToolbar(form.showToolBar);
  bars_.showStatusBar(form.showStatusBar);
  CheckMenuItem(GetMenu(hwnd()), ID_VIEW_TOOLBAR,
                MF_BYCOMMAND | (form.showToolBar ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(GetMenu(hwnd()), ID_VIEW_STATUS_BAR,
                MF_BYCOMMAND | (form.showStatusBar ? MF_CHECKED : MF_UNCHECKED));
  rebuildRecentFilesMenu();
  DragAcceptFiles(hwnd(), TRUE);
  loop_.addMessageFilter(this);
  registered_ = true;
  layout();
  return true;
}

bool ManagerWindow::preTranslateMessage(MSG& msg) {
  if (hwnd() == nullptr) return false;
  // Dialogs are owned windows, not children of the frame, so their messages pass through here
  // untouched and typing in one does not trigger the frame's accelerators.
  if (msg.hwnd != hwnd() && !IsChild(hwnd(), msg.hwnd)) return false;
  // A matching accelerator is sent as WM_COMMAND at once, so it meets the same busy check in
  // onCommand as a menu click. The view sees just the keys that no accelerator took.
  if (accelerators_ != nullptr && TranslateAcceleratorW(hwnd(), accelerators_, &msg)) return true;
  return view_.preTranslateMessage(msg);
}

bool ManagerWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Every recent file has the prompt of the first one: the string table
  // holds the text once, under the first command.
  if (message == WM_MENUSELECT && !(HIWORD(wParam) & (MF_POPUP | MF_SEPARATOR)) &&
      LOWORD(wParam) >= ID_FILE_MRU_FIRST &&
      LOWORD(wParam) < ID_FILE_MRU_FIRST + FileHistory::kMenuLimit) {
    wParam = MAKEWPARAM(ID_FILE_MRU_FIRST, HIWORD(wParam));
  }
  if (bars_.onMessage(message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_CREATE:
      result = onCreate() ? 0 : -1;
      return true;
    case WM_SIZE:
      layout();
      return true;
    case WM_COMMAND:
      onCommand(LOWORD(wParam));
      return true;
    case WM_DROPFILES:
      onDropFiles(reinterpret_cast<HDROP>(wParam));
      return true;
    case WM_SETFOCUS:
      if (view_.list() != nullptr) SetFocus(view_.list());
      return true;
    case WM_CLOSE:
      onClose();
      return true;
    case WM_QUERYENDSESSION:
      // The session may end: the question about unsaved changes comes now,
      // while a Cancel can still keep it (and the window) going. A command
      // that runs, or a close under way, answers as before.
      result = TRUE;
      if (busy_ == 0 && !closing_) {
        BusyScope busy(*this);
        try {
          result = changesMayGo() ? TRUE : FALSE;
        } catch (...) {}
      }
      return true;
    case WM_ENDSESSION:
      if (wParam) onClose(false);
      return true;
    case WM_DESTROY:
      if (registered_) loop_.removeMessageFilter(this);
      registered_ = false;
      PostQuitMessage(kExitCode);
      return true;
    default:
      return false;
  }
}

void ManagerWindow::layout() {
  if (view_.hwnd() == nullptr) return;
  const RECT area = bars_.layout();
  MoveWindow(view_.hwnd(), area.left, area.top, area.right - area.left, area.bottom - area.top,
             TRUE);
}

void ManagerWindow::onCommand(WORD id) {
  // A command that arrives through a modal loop of another one.
  if (busy_ > 0 || closing_) return;
  // The scope lies outside the try block, so the command still counts as running while the failure
  // box below is open.
  BusyScope busy(*this);
  try {
    runCommand(id);
  } catch (...) {
    showFailure(tansy::currentExceptionMessage());
  }
}

void ManagerWindow::runCommand(WORD id) {
  switch (id) {
    case ID_FILE_NEW:
      document_.newDatabase();
      return;
    case ID_FILE_OPEN:
      document_.open();
      return;
    case ID_FILE_SAVE:
      document_.save();
      return;
    case ID_FILE_SAVE_AS:
      document_.saveAs();
      return;
    case ID_APP_EXIT:
      // This command itself counts in busy_, so calling onClose directly would merely be put off.
      // The posted message arrives after the command has returned.
      PostMessageW(hwnd(), WM_CLOSE, 0, 0);
      return;
    case ID_ITEM_NEW:
      view_.editor().newCommand();
      return;
    case ID_ITEM_DELETE:
      view_.editor().deleteSelected();
      return;
    case ID_VIEW_TOOLBAR:
      toggleToolbar();
      return;
    case ID_VIEW_STATUS_BAR:
      toggleStatusBar();
      return;
    case ID_VIEW_FILTERS: {
      FilterListDialog dialog(filters_);
      dialog.runModal(instance_, IDD_FILTER_LIST, hwnd());
      return;
    }
    case ID_APP_ABOUT: {
      AboutDialog dialog;
      dialog.runModal(instance_, IDD_ABOUTBOX, hwnd());
      return;
    }
    case ID_EXPAND_ALL:
      expandShortcuts(false);
      return;
    case ID_EXPAND_SELECTED:
      expandShortcuts(true);
      return;
    case ID_DELETE_HISTORY:
      deleteHistory();
      return;
    case ID_HEALTH_CHECK:
      openHealthCheck();
      return;
    default:
      // The recent files use a run of kMenuLimit ids, turned into a zero-based index:
      // ID_FILE_MRU_FIRST + 2 opens entry 2, the third. Other unknown ids are ignored.
      if (id >= ID_FILE_MRU_FIRST && id < ID_FILE_MRU_FIRST + FileHistory::kMenuLimit) {
        document_.openRecent(id - ID_FILE_MRU_FIRST);
      }
      return;
  }
}

void ManagerWindow::expandShortcuts(bool selectedOnly) {
  // Writes the row being edited back first, so that the proposals are made from its present text.
  view_.editor().commit();
  const std::vector<CommandStore::Ref> commands =
      selectedOnly ? view_.editor().selectedCommands() : document_.database().commands();
  // There is no active window when another program is in front; the frame is then the owner.
  HWND owner = GetActiveWindow();
  runExpansion(commands, owner != nullptr ? owner : hwnd());
}

// Callers commit the edited row and hold a BusyScope first, because the dialog's modal loop keeps
// delivering messages. Just a failure to get the reader is handled here; other exceptions go on to
// the caller's handler.
void ManagerWindow::runExpansion(const std::vector<CommandStore::Ref>& commands, HWND owner) {
  std::unique_ptr<ShortcutReader> reader;
  try {
    reader = services_->shortcutReader();
  } catch (const tansy::Exception& e) {
    // Without the shell's link object there is nothing to show.
    services_->showBox(hwnd(), e.message());
    return;
  }
  CommandStore& store = document_.database();
  ExpansionTable table(proposeExpansions(commands, *reader));
  ExpansionDialog dialog(table, store);
  // The list still shows the old values after OK, so it is filled again. Any other way out leaves
  // it as it is.
  if (dialog.runModal(instance_, IDD_EXPANSION, owner) == IDOK) {
    view_.editor().fill();
  }
}

// Takes the snapshot itself instead of calling healthSnapshot, which would refuse: the menu
// command that leads here already has busy_ at 1. The dialog is modeless, so this returns while
// the check is still running.
void ManagerWindow::openHealthCheck() {
  view_.editor().commit();
  healthCheck_.open(instance_, hwnd(), snapshotOf(document_.database()));
}

std::optional<std::vector<CheckedCommand>> ManagerWindow::healthSnapshot() {
  if (busy_ > 0 || closing_) return std::nullopt;
  view_.editor().commit();
  return snapshotOf(document_.database());
}

HealthCheckWorker::ProbeMaker ManagerWindow::healthProbeMaker() {
  return services_->healthProbeMaker();
}

void ManagerWindow::selectInList(const std::vector<CommandStore::Id>& ids) {
  if (busy_ > 0 || closing_) return;
  BusyScope busy(*this);
  const std::vector<std::size_t> rows = view_.editor().selectCommands(ids);
  if (rows.empty()) {
    showStatus(kGoneFromDatabase);
    return;
  }
  ListView_EnsureVisible(view_.list(), static_cast<int>(rows.front()), FALSE);
  showStatus(u"コマンドを一覧で選択しました（" + tansy::decimalText(rows.size()) + u"件）。");
}

void ManagerWindow::expandShortcuts(const std::vector<CommandStore::Id>& ids) {
  if (busy_ > 0 || closing_) return;
  BusyScope busy(*this);
  try {
    view_.editor().commit();
    // The commit comes before the lookup, so the commands found carry the edited text. Ids that
    // have gone are left out, and the expansion goes on with the rest.
    const std::vector<CommandStore::Ref> commands = document_.database().find(ids);
    if (commands.empty()) {
      showStatus(kGoneFromDatabase);
      return;
    }
    // The expansion holds the commands while it is shown: the frame is its
    // owner, so that its modal loop keeps the list from being edited, and
    // the health check waits too.
    DisabledWhile waiting(healthCheck_.hwnd());
    runExpansion(commands, hwnd());
  } catch (...) {
    // By now the health check's window is enabled again, but busy_ is still counted, so its
    // requests are refused until this box is closed.
    showFailure(tansy::currentExceptionMessage());
  }
}

void ManagerWindow::deleteHistory() {
  if (!services_->confirm(hwnd(), ManagerDocument::kDeleteHistoryQuestion,
                          ManagerDocument::kDeleteHistoryCaption)) {
    return;
  }
  document_.deleteAllHistory();
}

void ManagerWindow::toggleToolbar() {
  const bool show = !bars_.toolbarShown();
  bars_.showToolbar(show);
  CheckMenuItem(GetMenu(hwnd()), ID_VIEW_TOOLBAR,
                MF_BYCOMMAND | (show ? MF_CHECKED : MF_UNCHECKED));
  layout();
}

void ManagerWindow::toggleStatusBar() {
  const bool show = !bars_.statusBarShown();
  bars_.showStatusBar(show);
  CheckMenuItem(GetMenu(hwnd()), ID_VIEW_STATUS_BAR,
                MF_BYCOMMAND | (show ? MF_CHECKED : MF_UNCHECKED));
  layout();
}

void ManagerWindow::onDropFiles(HDROP drop) {
  std::u16string path;
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  if (length > 0 && length < winui::kFileDialogBuffer) {
    std::vector<wchar_t> buffer(length + 1, L'\0');
    if (DragQueryFileW(drop, 0, buffer.data(), length + 1) > 0)
      path = winui::fromWide(buffer.data());
  }
  DragFinish(drop);
  if (path.empty() || busy_ > 0 || closing_) return;
  BusyScope busy(*this);
  try {
    // Loading commits the row being edited first. The path as the shell
    // gives it, as for the dialogs.
    document_.loadWithDetection(path, nullptr);
  } catch (...) {
    showFailure(tansy::currentExceptionMessage());
  }
}

void ManagerWindow::collectFormInfo() {
  MainFormInfo& form = settings_.form;
  form.showToolBar = bars_.toolbarShown();
  form.showStatusBar = bars_.statusBarShown();
  RECT rect{};
  WINDOWPLACEMENT placement{};
  // GetWindowPlacement fails unless the length is filled in first.
  placement.length = sizeof(placement);
  // A minimised window's rectangle is the icon's; the size it comes back
  // with is the normal one.
  if (IsIconic(hwnd()) && GetWindowPlacement(hwnd(), &placement)) {
    // This rectangle is in workspace coordinates, not screen coordinates, which does no harm
    // because just differences are used: 100 to 900 gives a width of 800 either way.
    rect = placement.rcNormalPosition;
  } else {
    GetWindowRect(hwnd(), &rect);
  }
  form.width = rect.right - rect.left;
  form.height = rect.bottom - rect.top;
  // The order is the one onCreate passes to setColumnWidths: keyword, path, arguments, comment.
  // The view's window must still exist here.
  const std::array<int, 4> widths = view_.columnWidths();
  form.keywordColumn = widths[0];
  form.pathColumn = widths[1];
  form.argsColumn = widths[2];
  form.commentColumn = widths[3];
}

bool ManagerWindow::changesMayGo() {
  view_.editor().commit();
  if (document_.autosave().armed || !document_.modified()) return true;
  switch (services_->askYesNoCancel(hwnd(), kSaveQuestion,
                                    winui::loadString(instance_, IDR_MAINFRAME))) {
    case IDYES:
      // Save as the menu saves: Save As without a current file. A failed
      // save has shown its box; a cancelled dialog saved nothing.
      return document_.save();
    case IDNO:
      return true;
    default:
      return false;
  }
}

void ManagerWindow::onClose(bool ask) {
  if (closing_) return;
  if (busy_ > 0) {
    closePending_ = true;
    return;
  }
  if (ask) {
    BusyScope busy(*this);
    bool go = true;
    try {
      go = changesMayGo();
    } catch (...) {
      // As for the rest of the close sequence: the window goes.
    }
    // A second close request during the question is answered by it.
    closePending_ = false;
    if (!go) return;
  }
  closing_ = true;
  {
    BusyScope busy(*this);
    try {
      // The check's worker goes before anything it was started from.
      healthCheck_.destroy();
      view_.editor().commit();
      collectFormInfo();
      view_.editor().releaseRows();
      ShowWindow(hwnd(), SW_HIDE);
      // The process's standard output, as raw bytes.
      document_.runAutosave([]() -> std::unique_ptr<tansy::OutputStream> {
        return std::make_unique<tansy::StdOutputStream>();
      });
      settingsStore_.write(settings_);
    } catch (...) {
      // The window goes all the same; nothing is shown.
    }
  }
  closePending_ = false;
  DestroyWindow(hwnd());
}

void ManagerWindow::closeAfterLoop() {
  if (hwnd() != nullptr) onClose();
}

// Finds the submenu by position, so inserting an item above it in the menu resource means changing
// kRecentFilesPosition. Null when any step on the way is missing.
HMENU ManagerWindow::recentFilesMenu() const {
  HMENU bar = GetMenu(hwnd());
  HMENU file = bar != nullptr ? GetSubMenu(bar, 0) : nullptr;
  return file != nullptr ? GetSubMenu(file, kRecentFilesPosition) : nullptr;
}

void ManagerWindow::rebuildRecentFilesMenu() {
  HMENU menu = recentFilesMenu();
  if (menu == nullptr) return;
  const std::vector<RecentFileEntry> entries = settings_.history.menuEntries();
  const int wanted = static_cast<int>(entries.size());
  for (int count = GetMenuItemCount(menu); count > wanted; --count)
    RemoveMenu(menu, count - 1, MF_BYPOSITION);
  for (int i = 0; i < wanted; ++i) {
    const UINT flags = MF_BYPOSITION | MF_STRING | MF_ENABLED;
    const wchar_t* text = winui::wide(entries[i].text);
    if (i < GetMenuItemCount(menu)) {
      ModifyMenuW(menu, static_cast<UINT>(i), flags, entries[i].command, text);
    } else {
      InsertMenuW(menu, static_cast<UINT>(i), flags, entries[i].command, text);
    }
  }
  if (wanted == 0) {
    InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED, 0,
                L"最近使ったファイルはありません。");
  }
}

void ManagerWindow::commit() { view_.editor().commit(); }

void ManagerWindow::releaseRows() { view_.editor().releaseRows(); }

void ManagerWindow::fill() { view_.editor().fill(); }

void ManagerWindow::showStatus(const std::u16string& text) { bars_.setStatus(text); }

// The box blocks until it is closed; the status bar then keeps the text readable.
void ManagerWindow::showFailure(const std::u16string& text) {
  services_->showBox(hwnd(), text);
  bars_.setStatus(text);
}

void ManagerWindow::recentFilesChanged() { rebuildRecentFilesMenu(); }

std::optional<FileChoice> ManagerWindow::chooseFile(winui::FileDialogKind kind,
                                                    const FileDialogRequest& request) {
  HWND owner = GetActiveWindow();
  // The path stays as the dialog gives it: it is shown, kept in the recent
  // files and handed to the next dialog, which takes no "/" in a file name.
  return services_->chooseFile(kind, owner != nullptr ? owner : hwnd(), request);
}

std::optional<FileChoice> ManagerWindow::chooseFileToOpen(const FileDialogRequest& request) {
  return chooseFile(winui::FileDialogKind::open, request);
}

std::optional<FileChoice> ManagerWindow::chooseFileToSave(const FileDialogRequest& request) {
  return chooseFile(winui::FileDialogKind::save, request);
}

int runKeywordManager(HINSTANCE instance, int showCommand, std::u16string_view commandLine,
                      const std::u16string& filtersFolder, SettingsStore& settingsStore) {
  winui::MessageLoop loop;
  ManagerWindow window(loop, instance, filtersFolder, settingsStore);
  if (!window.create()) return 0;
  window.show(showCommand, commandLine);
  // The frame ends the loop with kExitCode when its close sequence has
  // destroyed it. A quit message from elsewhere (a modal loop handing on
  // one it took, a component of the system) carries a value of its own
  // and would end the loop before the close: the code is the program's,
  // and the close runs all the same. When its question about unsaved
  // changes is cancelled, the window goes on as after any cancelled close.
  do {
    loop.run();
    window.closeAfterLoop();
  } while (window.hwnd() != nullptr);
  return ManagerWindow::kExitCode;
}
