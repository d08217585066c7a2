// The run of the settings sheet: what happens to the hotkey and the record
// for OK, Cancel, a taken hotkey with Retry and Cancel, and a launcher
// window that goes away while the sheet is open.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "launcher/core/periphery/settings_flow.h"

namespace {

struct FakeHost : SettingsFlowHost {
  // One entry per showing of the sheet: what the user does to the values
  // and how the sheet ends.
  struct Showing {
    std::function<void(SettingsSheetValues&)> edit;
    SheetOutcome outcome;
  };
  std::deque<Showing> showings;
  std::deque<bool> registerAnswers;  // empty: accepted
  std::deque<bool> retryAnswers;
  std::vector<std::string> calls;
  std::vector<SettingsSheetValues> shown;
  AppSetting* setting = nullptr;
  std::vector<std::uint32_t> maxResultAtApply;

  SheetOutcome runSheet(SettingsSheetValues& values) override {
    calls.push_back("sheet");
    shown.push_back(values);
    Showing s = showings.front();
    showings.pop_front();
    if (s.outcome == SheetOutcome::confirmed && s.edit) s.edit(values);
    return s.outcome;
  }
  void unregisterHotkey() override { calls.push_back("unregister"); }
  bool registerHotkey(const KeyStroke& stroke) override {
    calls.push_back("register " + std::to_string(stroke.keyCode));
    if (registerAnswers.empty()) return true;
    const bool answer = registerAnswers.front();
    registerAnswers.pop_front();
    return answer;
  }
  bool askRetryHotkey() override {
    calls.push_back("ask");
    const bool answer = retryAnswers.front();
    retryAnswers.pop_front();
    return answer;
  }
  void registerHotkeyWithRetry() override { calls.push_back("register with retry"); }
  void applySettings() override {
    calls.push_back("apply");
    maxResultAtApply.push_back(setting->maxResult);
  }
  void updateResults() override { calls.push_back("update"); }
};

using Calls = std::vector<std::string>;

void newHotkeyAndLimit(SettingsSheetValues& v) {
  v.keys.hotkey.keyCode = 0x4B;  // K
  v.search.maxResult = 25;
}

class SettingsFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { host.setting = &setting; }
  AppSetting setting;
  FakeHost host;
};

TEST_F(SettingsFlowTest, OkCopiesAppliesRegistersAndUpdates) {
  host.showings = {{newHotkeyAndLimit, SheetOutcome::confirmed}};
  runSettingsFlow(setting, host);
  EXPECT_EQ(host.calls, (Calls{"unregister", "sheet", "apply", "register 75", "update"}));
  EXPECT_EQ(host.maxResultAtApply, std::vector<std::uint32_t>{25});
  EXPECT_EQ(setting.hotkeyId.keyCode, 0x4Bu);
  EXPECT_TRUE(setting.hotkeyEnable);
  EXPECT_EQ(host.shown[0].keys.hotkey, AppSetting::defaultHotkey());
}

TEST_F(SettingsFlowTest, CancelChangesNothingAndRegistersTheOldHotkeyAgain) {
  const AppSetting before = setting;
  host.showings = {{newHotkeyAndLimit, SheetOutcome::cancelled}};
  runSettingsFlow(setting, host);
  EXPECT_EQ(host.calls, (Calls{"unregister", "sheet", "register with retry"}));
  EXPECT_TRUE(samePersistedValues(setting, before));
}

TEST_F(SettingsFlowTest, WithoutAHotkeyNothingIsUnregisteredOrRegistered) {
  setting.hotkeyEnable = false;
  host.showings = {{[](SettingsSheetValues& v) { v.search.depth = 9; }, SheetOutcome::confirmed}};
  runSettingsFlow(setting, host);
  EXPECT_EQ(host.calls, (Calls{"sheet", "apply", "update"}));
  EXPECT_EQ(setting.explorerMode_MaxDepth, 9);
}

TEST_F(SettingsFlowTest, SwitchingTheHotkeyOffRegistersNone) {
  host.showings = {
      {[](SettingsSheetValues& v) { v.keys.hotkeyCheck = 0; }, SheetOutcome::confirmed}};
  runSettingsFlow(setting, host);
  EXPECT_EQ(host.calls, (Calls{"unregister", "sheet", "apply", "update"}));
  EXPECT_FALSE(setting.hotkeyEnable);
}

TEST_F(SettingsFlowTest, TakenHotkeyRetryShowsTheEnteredValuesAgain) {
  host.showings = {
      {newHotkeyAndLimit, SheetOutcome::confirmed},
      {[](SettingsSheetValues& v) { v.keys.hotkey.keyCode = 0x4C; }, SheetOutcome::confirmed}};
  host.registerAnswers = {false, true};
  host.retryAnswers = {true};
  runSettingsFlow(setting, host);
  EXPECT_EQ(host.calls, (Calls{"unregister", "sheet", "apply", "register 75", "ask", "sheet",
                               "apply", "register 76", "update"}));
  ASSERT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[1].keys.hotkey.keyCode, 0x4Bu);
  EXPECT_EQ(host.shown[1].search.maxResult, 25);
  EXPECT_EQ(setting.hotkeyId.keyCode, 0x4Cu);
  EXPECT_TRUE(setting.hotkeyEnable);
}

TEST_F(SettingsFlowTest, TakenHotkeyRetryThenCancelKeepsTheFailedValues) {
  host.showings = {{newHotkeyAndLimit, SheetOutcome::confirmed},
                   {nullptr, SheetOutcome::cancelled}};
  host.registerAnswers = {false};
  host.retryAnswers = {true};
  runSettingsFlow(setting, host);
  EXPECT_EQ(host.calls, (Calls{"unregister", "sheet", "apply", "register 75", "ask", "sheet"}));
  EXPECT_EQ(setting.maxResult, 25u);
  EXPECT_EQ(setting.hotkeyId.keyCode, 0x4Bu);
  EXPECT_TRUE(setting.hotkeyEnable);
}

TEST_F(SettingsFlowTest, TakenHotkeyGivenUpClearsHotkeyEnable) {
  host.showings = {{newHotkeyAndLimit, SheetOutcome::confirmed}};
  host.registerAnswers = {false};
  host.retryAnswers = {false};
  runSettingsFlow(setting, host);
  EXPECT_EQ(host.calls, (Calls{"unregister", "sheet", "apply", "register 75", "ask", "update"}));
  EXPECT_FALSE(setting.hotkeyEnable);
  EXPECT_EQ(setting.hotkeyId.keyCode, 0x4Bu);
}

TEST_F(SettingsFlowTest, WindowGoneDuringTheSheetTouchesNothingMore) {
  const AppSetting before = setting;
  host.showings = {{newHotkeyAndLimit, SheetOutcome::ownerGone}};
  runSettingsFlow(setting, host);
  EXPECT_EQ(host.calls, (Calls{"unregister", "sheet"}));
  EXPECT_TRUE(samePersistedValues(setting, before));
}

}  // namespace
