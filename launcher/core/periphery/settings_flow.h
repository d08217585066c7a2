// The run of the settings sheet around the sheet itself: the hotkey is
// released while the sheet is open (so that the key page's capture field
// receives the combination), OK copies the pages back, applies them and
// registers the possibly new hotkey, with the user's retry when another
// program holds it; Cancel restores the old hotkey.
#ifndef RUVO_LAUNCHER_CORE_PERIPHERY_SETTINGS_FLOW_H
#define RUVO_LAUNCHER_CORE_PERIPHERY_SETTINGS_FLOW_H

#include "launcher/core/periphery/settings_pages.h"
#include "launcher/core/settings/app_setting.h"

enum class SheetOutcome {
  confirmed,  // OK
  cancelled,  // Cancel, Escape, the close button, or the sheet failed
  ownerGone,  // the launcher window was destroyed while the sheet was open
};

// What the flow needs from the launcher. Called on the window's thread,
// from inside runSettingsFlow only.
class SettingsFlowHost {
 public:
  virtual ~SettingsFlowHost() = default;
  // Shows the sheet modally on values; on OK the values hold what the user
  // entered, on anything else they are unchanged.
  virtual SheetOutcome runSheet(SettingsSheetValues& values) = 0;
  virtual void unregisterHotkey() = 0;
  // One attempt; true when the system took the combination.
  virtual bool registerHotkey(const KeyStroke& stroke) = 0;
  // Message 146 with Retry and Cancel; true for Retry.
  virtual bool askRetryHotkey() = 0;
  // The launcher's own register-with-retry loop for the hotkey in the
  // settings record (it may clear hotkeyEnable).
  virtual void registerHotkeyWithRetry() = 0;
  // Pushes the settings record into the running launcher.
  virtual void applySettings() = 0;
  // Runs the search again for the unchanged text.
  virtual void updateResults() = 0;
};

// The whole run; setting changes only after OK.
void runSettingsFlow(AppSetting& setting, SettingsFlowHost& host);

#endif
