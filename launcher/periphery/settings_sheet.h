// The settings sheet (caption string 135): the key page, the result-search
// page and the miscellaneous page, shown modally on copies of the settings,
// and the whole run around it (openSettingsSheet) for command 204.
//
// Window thread only. Nothing here writes the settings file; the record
// changes only after OK, and the launcher sees the change through the
// actions it hands in.
#ifndef RUVO_LAUNCHER_PERIPHERY_SETTINGS_SHEET_H
#define RUVO_LAUNCHER_PERIPHERY_SETTINGS_SHEET_H

#include <windows.h>

#include <functional>
#include <string>

#include "launcher/core/periphery/settings_flow.h"
#include "launcher/core/periphery/settings_pages.h"
#include "launcher/core/settings/app_setting.h"

// Shows the sheet modally, owned by owner (which may be null), starting on
// the key page. On OK values holds what the pages hold; on anything else it
// is unchanged. ownerGone when owner was destroyed while the sheet was open.
SheetOutcome runSettingsSheet(HINSTANCE instance, HWND owner, SettingsSheetValues& values);

// What the run of the settings needs from the launcher; every member is
// called on the window thread while openSettingsSheet runs.
struct SettingsSheetActions {
  // The record changed (after OK): key table, limits, tray icon, timer.
  std::function<void()> applySettings;
  // The search again for the unchanged text.
  std::function<void()> updateResults;
  // Hotkey id 0 of the launcher window, released for the sheet, one attempt
  // to register a combination, and the launcher's retry loop (after Cancel).
  std::function<void()> unregisterHotkey;
  std::function<bool(const KeyStroke&)> registerHotkey;
  std::function<void()> registerHotkeyWithRetry;
  // Asks message 146 with Retry and Cancel: IDRETRY or IDCANCEL. Empty: a
  // message box owned by the window with an empty caption.
  std::function<int(HWND owner, const std::u16string& text)> askRetry;
};

// Command 204: the sheet on copies of setting, OK applying them and
// registering the hotkey (message 146 when another program holds it: Retry
// shows the sheet again with the values entered), Cancel registering the
// old hotkey again.
void openSettingsSheet(HINSTANCE instance, HWND owner, AppSetting& setting,
                       const SettingsSheetActions& actions);

#endif
