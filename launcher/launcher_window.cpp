// The launcher window's creation, message dispatch, caption error, toggle and
// shutdown. Layout is in launcher_window_layout.cpp, the rows in
// launcher_window_rows.cpp.
#include "launcher/launcher_window.h"

#include <utility>

#include "launcher/foreground.h"
#include "launcher/resources/resource.h"
#include "launcher/window_placement.h"
#include "winui/text.h"

namespace {

bool sameText(const wchar_t* a, const wchar_t* b) {
  return a != nullptr && CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

LauncherWindow::LauncherWindow(winui::MessageLoop& loop, HINSTANCE instance,
                               std::unique_ptr<LauncherBackend> backend,
                               std::shared_ptr<FolderSource> folders)
    : loop_(loop),
      instance_(instance),
      backend_(std::move(backend)),
      editSubclass_(*this, kEditMap),
      listSubclass_(*this, kListMap),
      dropTarget_([this] { return dragOut_; },
                  [this](std::u16string text) { queueDroppedPath(std::move(text)); }),
      explorer_(
          loop, [this] { fillExplorerRows(); }, std::move(folders)) {}

LauncherWindow::~LauncherWindow() {
  if (registered_) {
    loop_.removeMessageFilter(this);
    loop_.removeIdleHandler(this);
  }
  // While the handlers still exist (see winui::Dialog).
  destroy();
}

bool LauncherWindow::create(HWND owner) {
  return winui::Dialog::create(instance_, IDD_LAUNCHER, owner) != nullptr;
}

std::u16string LauncherWindow::loadString(UINT id) const {
  return winui::loadString(instance_, id);
}

bool LauncherWindow::onInit() {
  edit_ = item(IDC_LAUNCHER_EDIT);
  list_ = item(IDC_LAUNCHER_LIST);
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  showRequest_ = RegisterWindowMessageW(kShowRequestName);
  resize_.init(hwnd(), {{IDC_LAUNCHER_EDIT, winui::kSizeX},
                        {IDC_LAUNCHER_LIST, winui::kSizeX},
                        {IDOK, winui::kMoveX}});

  centreOnWorkArea();
  setWindowIcons();
  loop_.addMessageFilter(this);
  loop_.addIdleHandler(this);
  registered_ = true;

  RECT rect{};
  GetWindowRect(hwnd(), &rect);
  backend_->load(*this, {rect.left, rect.top, rect.right, rect.bottom});

  editSubclass_.attach(edit_);
  listSubclass_.attach(list_);
  ListView_SetExtendedListViewStyleEx(list_, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);

  addSystemMenuEntries();
  createImageList();
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
  column.fmt = LVCFMT_LEFT;
  column.pszText = const_cast<wchar_t*>(L"");
  ListView_InsertColumn(list_, 0, &column);
  fitColumn();
  createTooltip();

  frame_ = currentFrameMetrics();
  lastTextLength_ = 0;
  defaultIcon_ = LoadIconW(nullptr, IDI_APPLICATION);

  backend_->start(*this);
  applyExplorerLimits();
  // Files and text dropped from other programs go to the add-command
  // dialog, through the queue of WM_APP + 2.
  dropTarget_.registerOn(hwnd());
  ImageList_SetImageCount(images_, rowLimit());

  const SettingRect placed = fitToScreens(backend_->setting().windowPosition);
  layoutForRows(0, placed.x1, placed.y1, placed.x2);
  initialised_ = true;
  if (endSessionPending_) PostMessageW(hwnd(), kPendingEndSession, 0, 0);
  return true;
}

void LauncherWindow::setWindowIcons() {
  bigIcon_ = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_RUVO), IMAGE_ICON,
                                           GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                           LR_DEFAULTCOLOR));
  smallIcon_ = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_RUVO), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
}

void LauncherWindow::addSystemMenuEntries() {
  HMENU menu = GetSystemMenu(hwnd(), FALSE);
  if (menu == nullptr) return;
  DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
  DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
  DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
  InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, ID_KEYWORD_EDIT, L"キーワードの編集(&K)...");
  InsertMenuW(menu, 1, MF_BYPOSITION | MF_STRING, ID_SETTINGS, L"設定(&P)...");
  InsertMenuW(menu, 2, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, ID_APP_EXIT, L"Ruvoの終了(&X)");
}

void LauncherWindow::createTooltip() {
  tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, list_, nullptr, instance_,
                             nullptr);
}

bool LauncherWindow::preTranslateMessage(MSG& msg) {
  if (hwnd() == nullptr) return false;
  if (tooltip_ != nullptr && msg.hwnd == list_) {
    MSG relayed = msg;
    SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  // The Enter that commits an IME conversion arrives as VK_PROCESSKEY; it
  // belongs to the IME and must never run an operation.
  if (msg.message == WM_KEYDOWN && msg.wParam != VK_PROCESSKEY &&
      dispatchKey(static_cast<unsigned>(msg.wParam))) {
    return true;
  }
  return isDialogMessage(msg);
}

bool LauncherWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_ACTIVE) return false;
      SetFocus(edit_);
      return true;
    case WM_CLOSE:
      ShowWindow(hwnd(), SW_HIDE);
      return true;
    case WM_SYSCOMMAND:
      return onSystemCommand(wParam);
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN) {
        moveSelection(wParam == VK_UP ? -1 : 1);
        return true;
      }
      return false;
    case WM_HOTKEY:
      if (!backend_->redirectToggle()) toggle();
      return true;
    case kTrayMessage:
      backend_->trayNotification(*this, static_cast<std::uint32_t>(lParam));
      return true;
    case kTakeDroppedPath:
      takeDroppedPath();
      return true;
    case WM_TIMER:
      onTimer(wParam);
      return true;
    case WM_SETTINGCHANGE:
      onSettingChange(reinterpret_cast<const wchar_t*>(lParam));
      return false;
    case WM_QUERYENDSESSION:
      backend_->mergePendingHistory();
      result = TRUE;
      return true;
    case WM_ENDSESSION:
      // A cancelled log-off (FALSE) leaves the launcher running. While the
      // initialisation still runs (its error boxes deliver these messages),
      // nothing is saved yet: the files are whole, the memory is not.
      if (!wParam) return true;
      if (initialised_) {
        shutdown(0, true);
      } else {
        endSessionPending_ = true;
      }
      return true;
    case kPendingEndSession:
      if (endSessionPending_) shutdown(0, true);
      return true;
    case WM_DPICHANGED:
      onDpiChanged(*reinterpret_cast<const RECT*>(lParam));
      // The dialog manager's own handling scales the font and the controls.
      return false;
    case kRelayout:
      relayout();
      return true;
    case WM_GETMINMAXINFO:
      onMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return true;
    case WM_NCHITTEST:
      result = hitTest(lParam);
      return true;
    case WM_DESTROY:
      // The list view destroys its image list itself.
      images_ = nullptr;
      if (defaultIcon_ != nullptr) DestroyIcon(defaultIcon_);
      if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
      if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
      icons_.forget();
      defaultIcon_ = bigIcon_ = smallIcon_ = nullptr;
      return false;
    default:
      if (taskbarCreated_ != 0 && message == taskbarCreated_) {
        backend_->taskbarCreated(*this);
        return true;
      }
      if (showRequest_ != 0 && message == showRequest_) {
        showOnRequest();
        return true;
      }
      resize_.onMessage(message, wParam, lParam);
      return false;
  }
}

// The list asks for the icons of the rows it draws.
bool LauncherWindow::onNotify(const NMHDR& header, LRESULT&) {
  if (header.hwndFrom != list_ || header.code != LVN_GETDISPINFOW) return false;
  auto& request = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item;
  if (request.mask & LVIF_IMAGE) request.iImage = rowIcon(request.iItem);
  return true;
}

bool LauncherWindow::onCommand(int id, int code, HWND control) {
  switch (id) {
    case IDOK:
      runSelected(true);
      return true;
    case IDCANCEL:
      ShowWindow(hwnd(), SW_HIDE);
      return true;
    case IDC_LAUNCHER_EDIT:
      if (code != EN_CHANGE) return false;
      updateResults();
      return true;
    case ID_KEYWORD_EDIT:
      backend_->startKeywordManager(*this);
      return true;
    case ID_SETTINGS:
      backend_->showSettings(*this);
      return true;
    case ID_APP_EXIT:
      shutdown(0);
      return true;
    default:
      return false;
  }
}

bool LauncherWindow::onSystemCommand(WPARAM command) {
  // The numbers our own system-menu items carry, compared whole: the
  // system's own commands use the low four bits internally.
  switch (command) {
    case ID_KEYWORD_EDIT:
    case ID_SETTINGS:
    case ID_APP_EXIT:
      return onCommand(static_cast<WORD>(command), 0, nullptr);
    default:
      return false;
  }
}

void LauncherWindow::onTimer(UINT_PTR id) {
  if (id == kAutosaveTimer) {
    backend_->autosaveTick(*this);
  } else if (id == kCaptionTimer) {
    restoreCaption();
    KillTimer(hwnd(), kCaptionTimer);
  }
}

void LauncherWindow::onSettingChange(const wchar_t* area) {
  if (sameText(area, L"Environment")) {
    backend_->environmentChanged();
  } else if (sameText(area, L"Windows") || sameText(area, L"WindowMetrics")) {
    // Newer systems announce frame changes as "WindowMetrics".
    refitFrame();
  }
}

void LauncherWindow::showCaptionError(UINT stringId) {
  SetWindowTextW(hwnd(), winui::wide(loadString(stringId)));
  MessageBeep(MB_ICONHAND);
  SetTimer(hwnd(), kCaptionTimer, kCaptionErrorMs, nullptr);
}

void LauncherWindow::restoreCaption() {
  const std::u16string caption =
      explorer_.active() ? explorer_.caption() : loadString(IDS_APP_TITLE);
  SetWindowTextW(hwnd(), winui::wide(caption));
}

void LauncherWindow::showRestored() {
  const bool wasHidden = !IsWindowVisible(hwnd());
  // Files may have come and gone while the window was away.
  if (wasHidden) icons_.forget();
  ShowWindow(hwnd(), IsIconic(hwnd()) ? SW_RESTORE : SW_SHOW);
  if (wasHidden) backend_->windowShown(*this);
}

void LauncherWindow::toggle() {
  if (GetForegroundWindow() != hwnd() || IsIconic(hwnd())) {
    showRestored();
    bringToFront();
  } else {
    ShowWindow(hwnd(), SW_HIDE);
  }
}

void LauncherWindow::showOnRequest() {
  if (backend_->redirectToggle()) return;
  showRestored();
  bringToFront();
}

void LauncherWindow::hideForKeywordManager() {
  EnableWindow(hwnd(), FALSE);
  ShowWindow(hwnd(), SW_HIDE);
}

void LauncherWindow::showAfterKeywordManager() {
  showRestored();
  EnableWindow(hwnd(), TRUE);
}

void LauncherWindow::bringToFront() { bringWindowToFront(hwnd()); }

void LauncherWindow::queueDroppedPath(std::u16string path) {
  droppedPaths_.push_back(std::move(path));
  PostMessageW(hwnd(), kTakeDroppedPath, 0, 0);
}

void LauncherWindow::takeDroppedPath() {
  // Anyone may post this message; it only says "take the next one". While
  // the add-command dialog is open (its modal loop delivers this message
  // too), further paths wait for it to close.
  if (droppedPaths_.empty() || addingCommand_) return;
  std::u16string path = std::move(droppedPaths_.front());
  droppedPaths_.pop_front();
  addingCommand_ = true;
  try {
    backend_->addCommand(*this, path);
  } catch (...) {
    // The dialog reports its own failures; nothing may leave the handler.
  }
  addingCommand_ = false;
  if (!droppedPaths_.empty() && hwnd() != nullptr) PostMessageW(hwnd(), kTakeDroppedPath, 0, 0);
}

void LauncherWindow::settingsApplied() {
  applyExplorerLimits();
  if (images_ != nullptr) ImageList_SetImageCount(images_, rowLimit());
}

void LauncherWindow::shutdown(int exitCode, bool sessionEnding) {
  if (hwnd() == nullptr || !initialised_) return;
  endSessionPending_ = false;
  KillTimer(hwnd(), kCaptionTimer);
  backend_->stop(*this);
  dropTarget_.revoke();
  RECT rect{};
  if (GetWindowRect(hwnd(), &rect)) {
    backend_->storeWindowPosition({rect.left, rect.top, rect.right, rect.bottom});
  }
  if (registered_) {
    loop_.removeMessageFilter(this);
    loop_.removeIdleHandler(this);
    registered_ = false;
  }
  destroy();
  // The quit message goes after the saves: a message box shown while it
  // waits in the queue ends at once, and a save error would go unseen.
  backend_->save(sessionEnding);
  // A worker stuck in a dead network share must not keep the process
  // alive after the user quit: the wait is bounded.
  explorer_.stop();
  PostQuitMessage(exitCode);
}
