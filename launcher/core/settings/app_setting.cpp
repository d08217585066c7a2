#include "launcher/core/settings/app_setting.h"

bool samePersistedValues(const AppSetting& a, const AppSetting& b) {
  return a.maxResult == b.maxResult && a.explorerMode_MaxDepth == b.explorerMode_MaxDepth &&
         a.explorerMode_MaxMemory == b.explorerMode_MaxMemory && a.hotkeyEnable == b.hotkeyEnable &&
         a.hotkeyId == b.hotkeyId && a.keyCustomizeEnable == b.keyCustomizeEnable &&
         a.keyCustomize == b.keyCustomize && a.showTaskIcon == b.showTaskIcon &&
         a.noLoadIcon_SuspendDisk == b.noLoadIcon_SuspendDisk &&
         a.autoSave_Enable_ExecuteCommand == b.autoSave_Enable_ExecuteCommand &&
         a.autoSave_Enable_AddCommand == b.autoSave_Enable_AddCommand &&
         a.autoSave_Enable_Time == b.autoSave_Enable_Time && a.autoSave_Time == b.autoSave_Time &&
         a.windowPosition == b.windowPosition;
}
