// Operations, key combinations and the built-in key table.
#include <gtest/gtest.h>

#include "launcher/core/settings/key_binding.h"
#include "launcher/core/settings/virtual_keys.h"

namespace {

KeyStroke stroke(std::uint32_t code, bool ctrl = false, bool shift = false, bool alt = false,
                 bool win = false) {
  KeyStroke key;
  key.keyCode = code;
  key.modCtrl = ctrl;
  key.modShift = shift;
  key.modAlt = alt;
  key.modWin = win;
  return key;
}

TEST(OperationTest, NamesRoundTripAndRejectAnythingElse) {
  for (int i = 0; i < kOperationCount; ++i) {
    const auto op = static_cast<Operation>(i);
    Operation back = Operation::Reload;
    ASSERT_TRUE(operationFromName(operationName(op), back)) << i;
    EXPECT_EQ(back, op);
  }
  EXPECT_EQ(operationName(Operation::OpenItem), u"OpenItem");
  EXPECT_EQ(operationName(static_cast<Operation>(10)), u"StepExplorerMode");
  EXPECT_EQ(operationName(static_cast<Operation>(-1)), u"StepExplorerMode");
  for (const std::u16string_view bad : {u"openitem", u"OpenItem ", u" OpenItem", u"", u"4"}) {
    Operation op = Operation::Reload;
    EXPECT_FALSE(operationFromName(bad, op));
    EXPECT_EQ(op, Operation::Reload);
  }
}

TEST(OperationTest, ScopesFollowTheModes) {
  EXPECT_TRUE(operationAppliesIn(Operation::StepExplorerMode, false));
  EXPECT_FALSE(operationAppliesIn(Operation::StepExplorerMode, true));
  for (const Operation op :
       {Operation::StepCommandLauncherMode, Operation::AddCommand, Operation::Reload}) {
    EXPECT_TRUE(operationAppliesIn(op, true));
    EXPECT_FALSE(operationAppliesIn(op, false));
  }
  for (const Operation op :
       {Operation::StepIn, Operation::StepOut, Operation::OpenItem, Operation::OpenItemFolder,
        Operation::ExplorerItemFolder, Operation::SendToFileDialog}) {
    EXPECT_TRUE(operationAppliesIn(op, true));
    EXPECT_TRUE(operationAppliesIn(op, false));
  }
}

TEST(KeyStrokeTest, HotkeyModifierBits) {
  EXPECT_EQ(hotkeyModifiers(stroke(83, true, true)), 2u | 4u);
  EXPECT_EQ(hotkeyModifiers(stroke(83, false, false, true, true)), 1u | 8u);
  EXPECT_EQ(hotkeyModifiers(stroke(83)), 0u);
}

TEST(KeyTableTest, BuiltInTableHasTheNineBindingsInOrder) {
  using namespace virtual_key;
  const std::vector<KeyBinding> expected = {
      {stroke(enter), Operation::OpenItem},
      {stroke(enter, false, true), Operation::OpenItemFolder},
      {stroke(enter, true), Operation::SendToFileDialog},
      {stroke(tab), Operation::StepExplorerMode},
      {stroke(tab), Operation::StepCommandLauncherMode},
      {stroke(back, false, true), Operation::StepOut},
      {stroke(0xF0), Operation::StepIn},
      {stroke(116), Operation::Reload},
      {stroke(45, true), Operation::AddCommand},
  };
  EXPECT_EQ(builtInKeyTable(), expected);
}

TEST(KeyTableTest, FindBindingMatchesFlagsExactlyAndHonoursTheMode) {
  const std::vector<KeyBinding> table = builtInKeyTable();
  const auto found = [&](const KeyStroke& key, bool explorer) {
    const KeyBinding* b = findBinding(table, key, explorer);
    return b == nullptr ? -1 : static_cast<int>(b->opType);
  };
  // Tab enters explorer mode and leaves it again.
  EXPECT_EQ(found(stroke(9), false), static_cast<int>(Operation::StepExplorerMode));
  EXPECT_EQ(found(stroke(9), true), static_cast<int>(Operation::StepCommandLauncherMode));
  EXPECT_EQ(found(stroke(13, false, true), false), static_cast<int>(Operation::OpenItemFolder));
  // Shift + Enter does not fire for Ctrl + Shift + Enter.
  EXPECT_EQ(found(stroke(13, true, true), false), -1);
  // AddCommand is passed over in command-launcher mode.
  EXPECT_EQ(found(stroke(45, true), false), -1);
  EXPECT_EQ(found(stroke(45, true), true), static_cast<int>(Operation::AddCommand));
}

TEST(KeyTableTest, AnEarlierBindingWinsAndAPassedOverOneLetsALaterRun) {
  const std::vector<KeyBinding> table = {
      {stroke(45, true), Operation::AddCommand},  // explorer mode only
      {stroke(45, true), Operation::OpenItem},
      {stroke(45, true), Operation::StepIn},
  };
  EXPECT_EQ(findBinding(table, stroke(45, true), false), &table[1]);
  EXPECT_EQ(findBinding(table, stroke(45, true), true), &table[0]);
}

TEST(KeyTableTest, KeyCodeZeroNeverMatches) {
  const KeyBinding blank{};  // what an item without attributes reads as
  EXPECT_FALSE(bindingMatches(blank, KeyStroke{}));
  EXPECT_EQ(findBinding({blank}, KeyStroke{}, false), nullptr);
  EXPECT_TRUE(bindingMatches({stroke(65), Operation::StepIn}, stroke(65)));
}

}  // namespace
