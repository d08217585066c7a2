#include "launcher/settings_page.h"

PROPSHEETPAGEW SettingsPage::description() {
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof(page);
  page.dwFlags = PSP_DEFAULT;
  page.hInstance = instance_;
  page.pszTemplate = MAKEINTRESOURCEW(templateId_);
  page.pfnDlgProc = procedure;
  page.lParam = reinterpret_cast<LPARAM>(this);
  return page;
}

INT_PTR CALLBACK SettingsPage::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SettingsPage* self = nullptr;
  if (message == WM_INITDIALOG) {
    const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    self = page != nullptr ? reinterpret_cast<SettingsPage*>(page->lParam) : nullptr;
    if (self == nullptr) return TRUE;
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  } else {
    self = reinterpret_cast<SettingsPage*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  }
  if (self == nullptr) return FALSE;
  const INT_PTR answer = self->handle(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    self->hwnd_ = nullptr;
  }
  return answer;
}

INT_PTR SettingsPage::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // The sheet's frames below cannot unwind a C++ exception; a handler that
  // throws leaves the page as it is.
  try {
    switch (message) {
      case WM_INITDIALOG:
        onInit();
        return TRUE;
      case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return FALSE;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header == nullptr) return FALSE;
        if (header->code == static_cast<UINT>(PSN_APPLY)) {
          // lParam of the notification: true for OK, false for Apply.
          if (reinterpret_cast<const PSHNOTIFY*>(lParam)->lParam) okPressed_ = true;
          onApply();
          SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, PSNRET_NOERROR);
          return TRUE;
        }
        onNotify(*header);
        return FALSE;
      }
      default:
        return FALSE;
    }
  } catch (...) {
    if (message == WM_NOTIFY && hwnd_ != nullptr) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header != nullptr && header->code == static_cast<UINT>(PSN_APPLY)) {
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
      }
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
  }
}

void SettingsPage::setCheck(int id, std::int32_t state) {
  const WPARAM shown = state >= 0 && state <= 2 ? static_cast<WPARAM>(state) : BST_UNCHECKED;
  SendMessageW(item(id), BM_SETCHECK, shown, 0);
}

std::int32_t SettingsPage::check(int id) const {
  return static_cast<std::int32_t>(SendMessageW(item(id), BM_GETCHECK, 0, 0));
}

void SettingsPage::failedField(int id) {
  MessageBeep(0xFFFFFFFF);
  SetFocus(item(id));
}

bool SettingsPage::writeNumber(int id, std::int32_t value) {
  if (SetDlgItemInt(hwnd_, id, static_cast<UINT>(value), TRUE)) return true;
  failedField(id);
  return false;
}

bool SettingsPage::readNumber(int id, std::int32_t& value) {
  BOOL ok = FALSE;
  const UINT number = GetDlgItemInt(hwnd_, id, &ok, TRUE);
  if (ok) {
    value = static_cast<std::int32_t>(number);
    return true;
  }
  value = 0;
  failedField(id);
  return false;
}
