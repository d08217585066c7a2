// Fitting the stored rectangle into the screen area.
#include <gtest/gtest.h>

#include "launcher/core/window_area.h"

namespace {

TEST(ShiftIntoArea, PullsBackAndPushesInWithoutResizing) {
  const SettingRect screen{0, 0, 1280, 1024};
  const SettingRect leftScreen{-1920, -200, 1280, 1024};  // a monitor left of and above the primary
  struct Case {
    SettingRect rect;
    SettingRect area;
    SettingRect expected;
  } cases[] = {
      {{100, 100, 400, 130}, screen, {100, 100, 400, 130}},
      {{1200, 1000, 1500, 1030}, screen, {980, 994, 1280, 1024}},  // right of and below
      {{-50, -20, 250, 10}, screen, {0, 0, 300, 30}},              // left of and above
      {{-50, -20, 250, 10}, leftScreen, {-50, -20, 250, 10}},      // on the left monitor
      {{-3000, -500, -2700, -470}, leftScreen, {-1920, -200, -1620, -170}},
      {{0, 0, 2000, 30}, screen, {0, 0, 2000, 30}},  // wider than the screen
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shiftIntoArea(c.rect, c.area), c.expected) << c.rect.x1 << "," << c.rect.y1;
  }
}

TEST(ShiftIntoArea, ExtremeStoredNumbersDoNotOverflow) {
  const SettingRect screen{0, 0, 1280, 1024};
  const SettingRect fitted = shiftIntoArea({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, screen);
  EXPECT_EQ(fitted.x1, 0);
  EXPECT_EQ(fitted.y1, 0);
}

}  // namespace
