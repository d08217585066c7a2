// The key-capture rules: how captures start and end, and what they record.
#include <gtest/gtest.h>

#include "launcher/core/periphery/key_capture_state.h"
#include "launcher/core/periphery/key_text.h"

namespace {

constexpr std::uint32_t kShift = 0x10, kControl = 0x11, kMenu = 0x12, kDelete = 0x2E;

KeyStroke pressed(std::uint32_t code, bool ctrl, bool alt, bool shift) {
  KeyStroke k;
  k.keyCode = code;
  k.modCtrl = ctrl;
  k.modAlt = alt;
  k.modShift = shift;
  return k;
}

TEST(KeyCaptureStateTest, FocusCaptureEndsWhenEveryKeyIsReleased) {
  KeyCaptureState field;
  EXPECT_TRUE(field.focusGained());
  EXPECT_TRUE(field.releaseEnds());
  EXPECT_FALSE(field.focusGained()) << "one capture at a time";
  // Ctrl, then Alt, then Delete.
  EXPECT_FALSE(field.keyDown(pressed(kControl, true, false, false)));
  EXPECT_TRUE(field.keyDown(pressed(kMenu, true, true, false)));
  EXPECT_EQ(keyText(field.stroke()), u"Ctrl + Alt + Menu");
  EXPECT_TRUE(field.keyDown(pressed(kDelete, true, true, false)));
  EXPECT_EQ(keyText(field.stroke()), u"Ctrl + Alt + Delete");
  EXPECT_FALSE(field.keyUp(true));
  EXPECT_FALSE(field.keyUp(true));
  EXPECT_TRUE(field.keyUp(false));
  EXPECT_FALSE(field.capturing());
  EXPECT_FALSE(field.keyDown(pressed(0x41, false, false, false))) << "no capture, no record";
  EXPECT_EQ(keyText(field.stroke()), u"Ctrl + Alt + Delete");
}

TEST(KeyCaptureStateTest, ShiftAloneChangesNothingAndEndsNothing) {
  KeyCaptureState field;
  field.setStroke(pressed(0x53, true, false, true));
  field.focusGained();
  EXPECT_FALSE(field.keyDown(pressed(kShift, false, false, true)));
  EXPECT_FALSE(field.keyUp(false)) << "no key seen yet";
  EXPECT_TRUE(field.capturing());
  EXPECT_EQ(field.stroke(), pressed(0x53, true, false, true));
  // Ctrl alone is seen: releasing it ends the capture, recording nothing.
  EXPECT_FALSE(field.keyDown(pressed(kControl, true, false, false)));
  EXPECT_TRUE(field.keyUp(false));
  EXPECT_EQ(field.stroke(), pressed(0x53, true, false, true));
}

TEST(KeyCaptureStateTest, AltAloneRecordsAltMenu) {
  KeyCaptureState field;
  field.focusGained();
  EXPECT_TRUE(field.keyDown(pressed(kMenu, false, true, false)));
  EXPECT_EQ(keyText(field.stroke()), u"Alt + Menu");
}

TEST(KeyCaptureStateTest, ClickCaptureEndsOnlyWithTheFocus) {
  KeyCaptureState field;
  EXPECT_TRUE(field.clicked());
  EXPECT_FALSE(field.releaseEnds());
  EXPECT_TRUE(field.keyDown(pressed(0x0D, false, false, false)));
  EXPECT_FALSE(field.keyUp(false));
  EXPECT_TRUE(field.keyDown(pressed(0x09, false, false, false)));
  EXPECT_EQ(keyText(field.stroke()), u"Tab");
  EXPECT_TRUE(field.capturing());
  field.end();
  EXPECT_FALSE(field.capturing());

  // A click during a focus capture turns it into a click capture.
  EXPECT_TRUE(field.focusGained());
  EXPECT_FALSE(field.clicked());
  EXPECT_FALSE(field.releaseEnds());
  EXPECT_TRUE(field.keyDown(pressed(0x41, false, false, false)));
  EXPECT_FALSE(field.keyUp(false));
  EXPECT_TRUE(field.capturing());
}

}  // namespace
