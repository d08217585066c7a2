#include "winui/dialog.h"

#include <commctrl.h>

#include "winui/dialog_resize.h"

namespace winui {
namespace {

// Messages whose answer is the dialog procedure's own return value instead
// of DWLP_MSGRESULT.
bool answersDirectly(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
      return true;
    default:
      return false;
  }
}

}  // namespace

Dialog::~Dialog() {
  if (hwnd_ != nullptr) {
    SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    if (!modal_) DestroyWindow(hwnd);
  }
}

HWND Dialog::create(HINSTANCE instance, int templateId, HWND owner) {
  modal_ = false;
  HWND hwnd = CreateDialogParamW(instance, MAKEINTRESOURCEW(templateId), owner, dialogProc,
                                 reinterpret_cast<LPARAM>(this));
  return hwnd != nullptr && IsWindow(hwnd) ? hwnd : nullptr;
}

INT_PTR Dialog::runModal(HINSTANCE instance, int templateId, HWND owner) {
  modal_ = true;
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), owner, dialogProc,
                         reinterpret_cast<LPARAM>(this));
}

void Dialog::endModal(INT_PTR result) {
  if (hwnd_ != nullptr && modal_) EndDialog(hwnd_, result);
}

void Dialog::destroy() {
  if (hwnd_ == nullptr) return;
  if (modal_) {
    EndDialog(hwnd_, IDCANCEL);
  } else {
    DestroyWindow(hwnd_);
  }
}

INT_PTR CALLBACK Dialog::dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* self = message == WM_INITDIALOG ? reinterpret_cast<Dialog*>(lParam) : nullptr;
  return dispatch(self, hwnd, message, wParam, lParam);
}

INT_PTR CALLBACK Dialog::pageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* self = nullptr;
  if (message == WM_INITDIALOG) {
    const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    if (page == nullptr || page->lParam == 0) return TRUE;
    self = reinterpret_cast<Dialog*>(page->lParam);
  }
  return dispatch(self, hwnd, message, wParam, lParam);
}

// self: the object to bind, at WM_INITDIALOG.
INT_PTR Dialog::dispatch(Dialog* self, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  } else {
    self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  }
  // Messages before WM_INITDIALOG (WM_SETFONT and the creation messages)
  // and after the object was detached take the defaults.
  if (self == nullptr) return FALSE;
  const INT_PTR answer = self->handle(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    self->hwnd_ = nullptr;
  }
  return answer;
}

bool Dialog::handleAs(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (resize_ != nullptr && (message == WM_SIZE || message == WM_GETMINMAXINFO)) {
    resize_->onMessage(message, wParam, lParam);
  }
  switch (message) {
    case WM_INITDIALOG:
      result = onInit() ? TRUE : FALSE;
      return true;
    case WM_COMMAND:
      if (onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return true;
      break;
    case WM_NOTIFY:
      if (lParam != 0 && onNotify(*reinterpret_cast<const NMHDR*>(lParam), result)) return true;
      break;
    default:
      break;
  }
  return onMessage(message, wParam, lParam, result);
}

INT_PTR Dialog::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  bool handled = false;
  // The system's frames below us cannot unwind a C++ exception.
  try {
    handled = handleAs(message, wParam, lParam, result);
  } catch (...) {
    handled = false;
    onHandlerException();
  }
  if (message == WM_INITDIALOG) return handled ? static_cast<INT_PTR>(result) : TRUE;
  if (!handled) return FALSE;
  if (answersDirectly(message)) return static_cast<INT_PTR>(result);
  if (hwnd_ != nullptr) SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
  return TRUE;
}

}  // namespace winui
