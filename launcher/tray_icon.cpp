#include "launcher/tray_icon.h"

#include <shellapi.h>

#include <cwchar>

void TrayIcon::show(HWND window, UINT callbackMessage, bool wanted) {
  if (wanted == shown_ || window == nullptr) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window;
  data.uID = 0;
  if (wanted) {
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callbackMessage;
    data.hIcon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    // The first form of the record held 64 characters; the tip stays within
    // them.
    wcsncpy(data.szTip, L"Ruvo", 63);
    if (Shell_NotifyIconW(NIM_ADD, &data)) shown_ = true;
  } else if (Shell_NotifyIconW(NIM_DELETE, &data)) {
    shown_ = false;
  }
}

void TrayIcon::popUpMenu(HWND window, HINSTANCE instance, int menuId) {
  HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(menuId));
  if (menu == nullptr) return;
  HMENU popup = GetSubMenu(menu, 0);
  POINT cursor{};
  GetCursorPos(&cursor);
  // Without the foreground the menu would not close when the user clicks
  // elsewhere.
  SetForegroundWindow(window);
  if (popup != nullptr) {
    TrackPopupMenu(popup, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, cursor.x, cursor.y, 0, window, nullptr);
    PostMessageW(window, WM_NULL, 0, 0);
  }
  DestroyMenu(menu);
}
