// The launcher window's geometry: its height follows the number of result
// rows, it can be resized horizontally only, and it keeps its client area
// when the system's frame sizes change.
#include "launcher/launcher_window.h"

#include "launcher/core/settings/apply_rules.h"

namespace {

int height(const RECT& rect) { return rect.bottom - rect.top; }
int width(const RECT& rect) { return rect.right - rect.left; }

// A list view measures its rows only while it has a visible client area;
// the list is grown in steps of this many pixels until it has one, but never
// more often than kMaxGrowSteps (a list that never gets a client area, for
// instance because its font is gigantic, must not hang the window).
constexpr int kGrowStep = 10;
constexpr int kMaxGrowSteps = 200;

// The system metric at the DPI of window's monitor where the system knows
// per-monitor metrics (Windows 10 1607 and later), the system-wide one
// otherwise.
int metricForWindow(HWND window, int index) {
  using DpiForWindow = UINT(WINAPI*)(HWND);
  using MetricsForDpi = int(WINAPI*)(int, UINT);
  HMODULE user = GetModuleHandleW(L"user32.dll");
  if (user != nullptr && window != nullptr) {
    const auto dpiFor = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void (*)()>(GetProcAddress(user, "GetDpiForWindow")));
    const auto metricsFor = reinterpret_cast<MetricsForDpi>(
        reinterpret_cast<void (*)()>(GetProcAddress(user, "GetSystemMetricsForDpi")));
    const UINT dpi = dpiFor != nullptr ? dpiFor(window) : 0;
    if (metricsFor != nullptr && dpi != 0) return metricsFor(index, dpi);
  }
  return GetSystemMetrics(index);
}

}  // namespace

int LauncherWindow::rowLimit() const {
  return static_cast<int>(listSizeFor(backend_->setting().maxResult));
}

LauncherWindow::FrameMetrics LauncherWindow::currentFrameMetrics() const {
  const auto metric = [this](int index) { return metricForWindow(hwnd(), index); };
  FrameMetrics metrics;
  metrics.vertical = metric(SM_CYCAPTION) + 2 * metric(SM_CYSIZEFRAME);
  metrics.horizontal = 2 * metric(SM_CXSIZEFRAME);
  return metrics;
}

void LauncherWindow::onDpiChanged(const RECT& suggested) {
  // The height lock belongs to the old DPI; the window takes the suggested
  // rectangle, and the rows are measured anew when the fonts have changed.
  fixedHeight_ = 0;
  listFrameHeight_ = 0;
  SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, width(suggested), height(suggested),
               SWP_NOZORDER | SWP_NOACTIVATE);
  PostMessageW(hwnd(), kRelayout, 0, 0);
}

void LauncherWindow::relayout() {
  // The dialog manager has scaled the fonts and the controls by now.
  resize_.retakeReference();
  frame_ = currentFrameMetrics();
  listFrameHeight_ = 0;
  layoutForRows(rowCount());
  fitColumn();
}

void LauncherWindow::centreOnWorkArea() {
  // The owner is invisible, so the window is centred on the work area of
  // its monitor instead of on the owner.
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromWindow(hwnd(), MONITOR_DEFAULTTOPRIMARY), &info)) return;
  RECT window{};
  GetWindowRect(hwnd(), &window);
  const RECT& work = info.rcWork;
  const int left = work.left + (width(work) - width(window)) / 2;
  const int top = work.top + (height(work) - height(window)) / 2;
  SetWindowPos(hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LauncherWindow::layoutForRows(std::size_t rows) {
  RECT window{};
  GetWindowRect(hwnd(), &window);
  layoutForRows(rows, window.left, window.top, window.right);
}

void LauncherWindow::layoutForRows(std::size_t rows, int left, int top, int right) {
  if (hwnd() == nullptr || list_ == nullptr) return;
  RECT window{};
  GetWindowRect(hwnd(), &window);
  RECT outer{};
  RECT client{};
  GetWindowRect(list_, &outer);
  GetClientRect(list_, &client);
  const int heightBefore = height(outer);

  // A list no taller than its own frame is grown too: some systems report a
  // client area as tall as the window for a window smaller than its
  // frame, which would make the frame look like zero pixels.
  for (int step = 0;
       (height(client) <= 0 || height(outer) <= listFrameHeight_) && step < kMaxGrowSteps; ++step) {
    SetWindowPos(list_, nullptr, 0, 0, width(outer), height(outer) + kGrowStep,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    GetWindowRect(list_, &outer);
    GetClientRect(list_, &client);
  }

  int rowHeight = 0;
  RECT bounds{};
  bounds.left = LVIR_BOUNDS;
  if (rows > 0 && SendMessageW(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds))) {
    rowHeight = height(bounds);
  }
  const std::size_t shown = rows < kMaxListSize ? rows : kMaxListSize;
  if (height(client) > 0 && height(outer) > height(client)) {
    listFrameHeight_ = height(outer) - height(client);
  }
  const int nonClient = listFrameHeight_;
  const int listHeight = static_cast<int>(shown) * rowHeight + nonClient;
  SetWindowPos(list_, nullptr, 0, 0, width(outer), listHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  fixedHeight_ = height(window) + (listHeight - heightBefore);
  MoveWindow(hwnd(), left, top, right - left, fixedHeight_, TRUE);
}

void LauncherWindow::refitFrame() {
  const FrameMetrics now = currentFrameMetrics();
  if (now.vertical == frame_.vertical && now.horizontal == frame_.horizontal) return;
  RECT window{};
  GetWindowRect(hwnd(), &window);
  window.bottom += now.vertical - frame_.vertical;
  window.right += now.horizontal - frame_.horizontal;
  fixedHeight_ = height(window);
  MoveWindow(hwnd(), window.left, window.top, width(window), fixedHeight_, TRUE);
  frame_ = now;
}

void LauncherWindow::onMinMaxInfo(MINMAXINFO& info) const {
  info.ptMinTrackSize.x = 100;
  if (fixedHeight_ > 0) {
    info.ptMinTrackSize.y = fixedHeight_;
    info.ptMaxTrackSize.y = fixedHeight_;
  }
}

LRESULT LauncherWindow::hitTest(LPARAM lParam) {
  const LRESULT hit = DefWindowProcW(hwnd(), WM_NCHITTEST, 0, lParam);
  switch (hit) {
    case HTTOP:
    case HTBOTTOM:
      return HTBORDER;
    case HTTOPLEFT:
    case HTBOTTOMLEFT:
      return HTLEFT;
    case HTTOPRIGHT:
    case HTBOTTOMRIGHT:
      return HTRIGHT;
    default:
      return hit;
  }
}

void LauncherWindow::fitColumn() {
  RECT client{};
  GetClientRect(list_, &client);
  ListView_SetColumnWidth(list_, 0, width(client));
}
