#include "launcher/core/periphery/settings_flow.h"

void runSettingsFlow(AppSetting& setting, SettingsFlowHost& host) {
  SettingsSheetValues values = copyIn(setting);
  if (setting.hotkeyEnable) host.unregisterHotkey();

  SheetOutcome outcome = host.runSheet(values);
  if (outcome == SheetOutcome::ownerGone) return;
  if (outcome == SheetOutcome::cancelled) {
    host.registerHotkeyWithRetry();
    return;
  }
  for (;;) {
    copyOut(values, setting);
    host.applySettings();
    if (!setting.hotkeyEnable || host.registerHotkey(setting.hotkeyId)) break;
    if (!host.askRetryHotkey()) {
      // Given up: the tray icon stays as the apply step left it until the
      // next apply, as at start-up.
      setting.hotkeyEnable = false;
      break;
    }
    // The sheet again, with what the user entered. Cancelled now, the
    // settings keep the values of the failed attempt and no hotkey is
    // registered.
    outcome = host.runSheet(values);
    if (outcome != SheetOutcome::confirmed) return;
  }
  host.updateResults();
}
