// The record's defaults and the decisions of the apply step.
#include <gtest/gtest.h>

#include "launcher/core/settings/app_setting.h"
#include "launcher/core/settings/apply_rules.h"

namespace {

TEST(AppSettingTest, Defaults) {
  const AppSetting s;
  EXPECT_EQ(s.maxResult, 10u);
  EXPECT_EQ(s.explorerMode_MaxDepth, 3);
  EXPECT_EQ(s.explorerMode_MaxMemory, 2097152u);
  EXPECT_TRUE(s.hotkeyEnable);
  EXPECT_EQ(s.hotkeyId.keyCode, 83u);
  EXPECT_TRUE(s.hotkeyId.modCtrl);
  EXPECT_TRUE(s.hotkeyId.modShift);
  EXPECT_FALSE(s.hotkeyId.modAlt);
  EXPECT_FALSE(s.hotkeyId.modWin);
  EXPECT_FALSE(s.keyCustomizeEnable);
  EXPECT_TRUE(s.activeKeyTable.empty());
  EXPECT_FALSE(s.noLoadIcon_SuspendDisk);
  EXPECT_TRUE(s.showTaskIcon);
  EXPECT_FALSE(s.autoSave_Enable_ExecuteCommand);
  EXPECT_FALSE(s.autoSave_Enable_AddCommand);
  EXPECT_FALSE(s.autoSave_Enable_Time);
  EXPECT_EQ(s.autoSave_Time, 30u);
  EXPECT_EQ(s.windowPosition, SettingRect{});
  EXPECT_EQ(s.keyCustomize, builtInKeyTable());
}

TEST(ApplyRulesTest, ActiveKeyTable) {
  AppSetting s;
  s.keyCustomize = {{KeyStroke{false, true, false, false, 65}, Operation::Reload}};
  rebuildActiveKeyTable(s);
  EXPECT_EQ(s.activeKeyTable, builtInKeyTable());
  s.keyCustomizeEnable = true;
  rebuildActiveKeyTable(s);
  EXPECT_EQ(s.activeKeyTable, s.keyCustomize);
  // Customisation on with an empty list: nothing is bound.
  s.keyCustomize.clear();
  rebuildActiveKeyTable(s);
  EXPECT_TRUE(s.activeKeyTable.empty());
}

TEST(ApplyRulesTest, TrayIconStaysWhenThereIsNoHotkey) {
  struct Case {
    bool showTaskIcon, hotkeyEnable, wanted;
  };
  for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{false, false, true},
                       Case{true, false, true}}) {
    AppSetting s;
    s.showTaskIcon = c.showTaskIcon;
    s.hotkeyEnable = c.hotkeyEnable;
    EXPECT_EQ(trayIconWanted(s), c.wanted) << c.showTaskIcon << c.hotkeyEnable;
  }
}

TEST(ApplyRulesTest, AutosaveTimerCondition) {
  struct Case {
    std::uint32_t minutes;
    bool onRun, onAdd, onTime, wanted;
  };
  for (const Case c : {Case{30, false, false, false, true}, Case{30, false, true, false, true},
                       Case{30, true, false, false, true}, Case{30, true, true, false, false},
                       Case{30, true, true, true, false}, Case{0, false, false, true, false},
                       Case{0, false, true, false, false}}) {
    AppSetting s;
    s.autoSave_Time = c.minutes;
    s.autoSave_Enable_ExecuteCommand = c.onRun;
    s.autoSave_Enable_AddCommand = c.onAdd;
    s.autoSave_Enable_Time = c.onTime;
    EXPECT_EQ(autosaveTimerWanted(s), c.wanted) << c.minutes << c.onRun << c.onAdd << c.onTime;
  }
}

TEST(ApplyRulesTest, AutosaveScheduleKeepsEveryTimerPeriodBelowTheSystemLimit) {
  struct Case {
    std::uint32_t minutes, periodMs, tickTarget;
  };
  for (const Case c : {Case{1, 60000, 1}, Case{30, 1800000, 1}, Case{35791, 2147460000u, 1},
                       Case{35792, 60000, 35792}, Case{71582, 60000, 71582},
                       Case{100000, 60000, 100000}, Case{0xFFFFFFFFu, 60000, 0xFFFFFFFFu}}) {
    const AutosaveSchedule s = autosaveScheduleFor(c.minutes);
    EXPECT_EQ(s.periodMs, c.periodMs) << c.minutes;
    EXPECT_EQ(s.tickTarget, c.tickTarget) << c.minutes;
    EXPECT_LE(s.periodMs, 0x7FFFFFFFu) << c.minutes;
  }
}

TEST(ApplyRulesTest, ListSizesAreClampedWhileTheStoredValueStays) {
  AppSetting s;
  s.maxResult = 0xFFFFFFFFu;  // "-1" in the file
  EXPECT_EQ(listSizeFor(s.maxResult), kMaxListSize);
  EXPECT_EQ(s.maxResult, 0xFFFFFFFFu);
  EXPECT_EQ(listSizeFor(1001), 1000u);
  EXPECT_EQ(listSizeFor(1000), 1000u);
  EXPECT_EQ(listSizeFor(10), 10u);
  EXPECT_EQ(listSizeFor(0), 0u);
}

}  // namespace
