#include "winui/dialog_resize.h"

namespace winui {
namespace {

bool childRect(HWND dialog, HWND child, RECT& rect) {
  if (!GetWindowRect(child, &rect)) return false;
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return true;
}

}  // namespace

void DialogResize::init(HWND dialog, std::vector<ResizeRule> rules, DWORD forceStyle) {
  dialog_ = dialog;
  items_.clear();
  const LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
  const LONG_PTR forced = static_cast<LONG_PTR>(forceStyle);
  if ((style & forced) != forced) {
    SetWindowLongPtrW(dialog, GWL_STYLE, style | forced);
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  for (const ResizeRule& rule : rules) items_.push_back({rule.controlId, rule.anchors, {}});
  retakeReference();
}

void DialogResize::retakeReference() {
  if (dialog_ == nullptr) return;
  RECT client{};
  GetClientRect(dialog_, &client);
  referenceClient_ = {client.right - client.left, client.bottom - client.top};
  for (Item& item : items_) {
    HWND child = GetDlgItem(dialog_, item.controlId);
    if (child == nullptr || !childRect(dialog_, child, item.reference)) item.reference = {};
  }
}

void DialogResize::onSize() {
  if (dialog_ == nullptr || items_.empty()) return;
  RECT client{};
  GetClientRect(dialog_, &client);
  const LONG dx = (client.right - client.left) - referenceClient_.cx;
  const LONG dy = (client.bottom - client.top) - referenceClient_.cy;

  HDWP batch = BeginDeferWindowPos(static_cast<int>(items_.size()));
  for (const Item& item : items_) {
    HWND child = GetDlgItem(dialog_, item.controlId);
    RECT rect{};
    if (child == nullptr || !childRect(dialog_, child, rect)) continue;
    if (item.reference.right <= item.reference.left) continue;  // none taken
    if (item.anchors & (kMoveX | kSizeX)) {
      rect.right = item.reference.right + dx;
      if (item.anchors & kMoveX)
        rect.left = rect.right - (item.reference.right - item.reference.left);
    }
    if (item.anchors & (kMoveY | kSizeY)) {
      rect.bottom = item.reference.bottom + dy;
      if (item.anchors & kMoveY)
        rect.top = rect.bottom - (item.reference.bottom - item.reference.top);
    }
    const int width = rect.right > rect.left ? rect.right - rect.left : 0;
    const int height = rect.bottom > rect.top ? rect.bottom - rect.top : 0;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (batch != nullptr) {
      batch = DeferWindowPos(batch, child, nullptr, rect.left, rect.top, width, height, flags);
    } else {
      SetWindowPos(child, nullptr, rect.left, rect.top, width, height, flags);
    }
  }
  if (batch != nullptr) EndDeferWindowPos(batch);
}

void DialogResize::keepCurrentSizeAsMinimum() {
  RECT frame{};
  if (dialog_ != nullptr && GetWindowRect(dialog_, &frame)) {
    minimum_ = SIZE{frame.right - frame.left, frame.bottom - frame.top};
  }
}

void DialogResize::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE && wParam != SIZE_MINIMIZED) onSize();
  if (message == WM_GETMINMAXINFO && minimum_.cx > 0) {
    reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{minimum_.cx, minimum_.cy};
  }
}

}  // namespace winui
