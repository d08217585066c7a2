// The launcher's options: one record, owned by the backend that the launcher
// window owns (RuvoBackend) for the life of the process, filled
// with the built-in defaults on construction, overwritten from the settings
// file, edited by the settings sheet and written back at shutdown.
#ifndef RUVO_LAUNCHER_CORE_SETTINGS_APP_SETTING_H
#define RUVO_LAUNCHER_CORE_SETTINGS_APP_SETTING_H

#include <cstdint>
#include <vector>

#include "launcher/core/settings/key_binding.h"
#include "launcher/core/settings/setting_rect.h"
#include "launcher/core/settings/virtual_keys.h"

// The field names are the settings file's keys. No range is enforced on any
// number: users may store what they like, and the code that sizes things
// with a value clamps it there (launcher/core/settings/apply_rules.h).
struct AppSetting {
  // Rows of a search, entries of an explorer listing, images of the list.
  std::uint32_t maxResult = 10;
  std::int32_t explorerMode_MaxDepth = 3;
  // Bytes; the settings sheet shows kilobytes.
  std::uint32_t explorerMode_MaxMemory = 2 * 1024 * 1024;
  bool hotkeyEnable = true;
  KeyStroke hotkeyId = defaultHotkey();
  bool keyCustomizeEnable = false;
  // The bindings in force; not stored, rebuilt by every apply step.
  std::vector<KeyBinding> activeKeyTable;
  bool noLoadIcon_SuspendDisk = false;
  bool showTaskIcon = true;
  bool autoSave_Enable_ExecuteCommand = false;
  bool autoSave_Enable_AddCommand = false;
  // Edited and stored, but the timer does not depend on it.
  bool autoSave_Enable_Time = false;
  // Minutes; 0 switches the timer off.
  std::uint32_t autoSave_Time = 30;
  // The window's own rectangle until the file says otherwise.
  SettingRect windowPosition;
  std::vector<KeyBinding> keyCustomize = builtInKeyTable();

  // Ctrl + Shift + S.
  static KeyStroke defaultHotkey() {
    KeyStroke stroke;
    stroke.modCtrl = true;
    stroke.modShift = true;
    stroke.keyCode = virtual_key::letterS;
    return stroke;
  }
};

// Every field the settings file holds is equal (the active key table is not
// one of them).
bool samePersistedValues(const AppSetting& a, const AppSetting& b);

#endif
