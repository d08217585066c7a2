// The global hotkey (id 0 of the launcher window) and the user's retry loop
// when another program holds the combination.
#ifndef RUVO_LAUNCHER_HOTKEY_H
#define RUVO_LAUNCHER_HOTKEY_H

#include <windows.h>

#include <functional>
#include <string>

#include "launcher/core/settings/app_setting.h"

constexpr int kHotkeyId = 0;

// Asks whether to try again: the answer of a Retry/Cancel box (IDRETRY or
// IDCANCEL).
using RetryQuestion = std::function<int(HWND owner, const std::u16string& text)>;

// While hotkeyEnable is set, registers hotkeyId; on a refusal asks
// retryText; Cancel clears hotkeyEnable (saved with the settings). True when
// the hotkey is registered.
bool registerHotkeyWithRetry(HWND window, AppSetting& setting, const std::u16string& retryText,
                             const RetryQuestion& ask);
void unregisterHotkey(HWND window);

#endif
