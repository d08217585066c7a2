#include "launcher/core/settings/apply_rules.h"

#include <algorithm>

std::vector<KeyBinding> activeKeyTableFor(const AppSetting& setting) {
  return setting.keyCustomizeEnable ? setting.keyCustomize : builtInKeyTable();
}

void rebuildActiveKeyTable(AppSetting& setting) {
  setting.activeKeyTable = activeKeyTableFor(setting);
}

bool trayIconWanted(const AppSetting& setting) {
  return setting.showTaskIcon || !setting.hotkeyEnable;
}

bool autosaveTimerWanted(const AppSetting& setting) {
  return setting.autoSave_Time != 0 &&
         !(setting.autoSave_Enable_ExecuteCommand && setting.autoSave_Enable_AddCommand);
}

std::uint32_t listSizeFor(std::uint32_t maxResult) { return std::min(maxResult, kMaxListSize); }

AutosaveSchedule autosaveScheduleFor(std::uint32_t minutes) {
  AutosaveSchedule schedule;
  if (minutes <= kMaxSingleTimerMinutes) {
    schedule.periodMs = minutes * kMinuteMs;
    schedule.tickTarget = 1;
  } else {
    schedule.periodMs = kMinuteMs;
    schedule.tickTarget = minutes;
  }
  return schedule;
}
