// What the apply step decides from the settings record, kept apart from the
// window so that the rules can be tested without one. The window carries the
// decisions out (timer, tray icon, list sizes).
#ifndef RUVO_LAUNCHER_CORE_SETTINGS_APPLY_RULES_H
#define RUVO_LAUNCHER_CORE_SETTINGS_APPLY_RULES_H

#include <cstdint>
#include <vector>

#include "launcher/core/settings/app_setting.h"

// The user's list when key customisation is on (even an empty one), else
// the built-in table.
std::vector<KeyBinding> activeKeyTableFor(const AppSetting& setting);
// Stores activeKeyTableFor(setting) into the record.
void rebuildActiveKeyTable(AppSetting& setting);

// A launcher without a hotkey must stay reachable through its tray icon.
bool trayIconWanted(const AppSetting& setting);

// The timer runs for a non-zero period unless both event flags are set.
// autoSave_Enable_Time takes no part.
bool autosaveTimerWanted(const AppSetting& setting);

// Rows of the result list and images of its image list: maxResult, at most
// this many. The stored value stays as it is.
constexpr std::uint32_t kMaxListSize = 1000;
std::uint32_t listSizeFor(std::uint32_t maxResult);

// How the autosave timer is set for a period of P minutes: one timer of P
// minutes when it fits, else a one-minute timer that saves on every P-th
// tick. The system clamps timer periods above 0x7FFFFFFF ms, so one timer
// can take at most 35 791 minutes.
constexpr std::uint32_t kMaxSingleTimerMinutes = 35791;
constexpr std::uint32_t kMinuteMs = 60000;
struct AutosaveSchedule {
  std::uint32_t periodMs = 0;
  std::uint32_t tickTarget = 1;  // ticks between two saves
};
AutosaveSchedule autosaveScheduleFor(std::uint32_t minutes);

#endif
