#include "launcher/hotkey.h"

bool registerHotkeyWithRetry(HWND window, AppSetting& setting, const std::u16string& retryText,
                             const RetryQuestion& ask) {
  while (setting.hotkeyEnable) {
    if (RegisterHotKey(window, kHotkeyId, hotkeyModifiers(setting.hotkeyId),
                       setting.hotkeyId.keyCode)) {
      return true;
    }
    if (ask(window, retryText) != IDRETRY) setting.hotkeyEnable = false;
  }
  return false;
}

void unregisterHotkey(HWND window) { UnregisterHotKey(window, kHotkeyId); }
