// The settings sheet's copies to and from the settings record, and the key
// page's editing of its working list.
#include <gtest/gtest.h>

#include <vector>

#include "launcher/core/periphery/settings_pages.h"
#include "launcher/core/settings/virtual_keys.h"

namespace {

AppSetting unusualSetting() {
  AppSetting s;
  s.maxResult = 0xFFFFFFFFu;  // -1 read from a file
  s.explorerMode_MaxDepth = -2;
  s.explorerMode_MaxMemory = 1536 * 1024 + 700;  // not a whole number of KB
  s.hotkeyEnable = false;
  s.hotkeyId.keyCode = 0x70;
  s.hotkeyId.modAlt = true;
  s.keyCustomizeEnable = true;
  s.keyCustomize = {{s.hotkeyId, Operation::Reload}};
  s.noLoadIcon_SuspendDisk = true;
  s.showTaskIcon = false;
  s.autoSave_Enable_ExecuteCommand = true;
  s.autoSave_Enable_AddCommand = false;
  s.autoSave_Enable_Time = true;
  s.autoSave_Time = 45;
  return s;
}

TEST(SettingsPagesTest, CopyInShowsEveryValue) {
  const SettingsSheetValues v = copyIn(unusualSetting());
  EXPECT_EQ(v.keys.hotkeyCheck, 0);
  EXPECT_EQ(v.keys.hotkey, unusualSetting().hotkeyId);
  EXPECT_EQ(v.keys.customizeCheck, 1);
  EXPECT_EQ(v.keys.bindings, unusualSetting().keyCustomize);
  EXPECT_EQ(v.search.maxResult, -1);
  EXPECT_EQ(v.search.memoryKb, 1536);
  EXPECT_EQ(v.search.depth, -2);
  EXPECT_EQ(v.misc.noLoadIconCheck, 1);
  EXPECT_EQ(v.misc.showTaskIconCheck, 0);
  EXPECT_EQ(v.misc.saveOnRunCheck, 1);
  EXPECT_EQ(v.misc.saveOnAddCheck, 0);
  EXPECT_EQ(v.misc.saveByTimeCheck, 1);
  EXPECT_EQ(v.misc.minutes, 45);
}

TEST(SettingsPagesTest, CopyOutOfUnchangedValuesKeepsTheRecordButTheKilobyteRest) {
  const AppSetting original = unusualSetting();
  AppSetting s = original;
  copyOut(copyIn(original), s);
  AppSetting expected = original;
  expected.explorerMode_MaxMemory = 1536 * 1024;
  EXPECT_TRUE(samePersistedValues(s, expected));
  EXPECT_EQ(s.maxResult, 0xFFFFFFFFu);
}

TEST(SettingsPagesTest, CopyOutTakesOnlyTickedAsSetAndKeepsNumberPatterns) {
  AppSetting s;
  SettingsSheetValues v = copyIn(s);
  v.keys.hotkeyCheck = 2;  // undetermined
  v.misc.showTaskIconCheck = 7;
  v.misc.noLoadIconCheck = 1;
  v.search.maxResult = 0;
  v.search.depth = 5;
  v.misc.minutes = -1;
  copyOut(v, s);
  EXPECT_FALSE(s.hotkeyEnable);
  EXPECT_FALSE(s.showTaskIcon);
  EXPECT_TRUE(s.noLoadIcon_SuspendDisk);
  EXPECT_EQ(s.maxResult, 0u);
  EXPECT_EQ(s.explorerMode_MaxDepth, 5);
  EXPECT_EQ(s.autoSave_Time, 0xFFFFFFFFu);

  EXPECT_EQ(displayedCheckState(2), 2);
  EXPECT_EQ(displayedCheckState(7), 0);
  EXPECT_EQ(displayedCheckState(-1), 0);
}

TEST(SettingsPagesTest, MemoryInKilobytesSaturatesInsteadOfWrapping) {
  const struct {
    std::int32_t kb;
    std::uint32_t bytes;
  } cases[] = {
      {1, 1024u},
      {2048, 2097152u},
      {0, 0u},
      {4194303, 0xFFFFFC00u},
      {4194304, 0xFFFFFC00u},  // would wrap to 0
      {2147483647, 0xFFFFFC00u},
      {-1, 0xFFFFFC00u},
  };
  for (const auto& c : cases) {
    AppSetting s;
    SettingsSheetValues v = copyIn(s);
    v.search.memoryKb = c.kb;
    copyOut(v, s);
    EXPECT_EQ(s.explorerMode_MaxMemory, c.bytes) << c.kb;
  }
}

TEST(KeyListEditorTest, AddMoveRemoveAndReset) {
  std::vector<KeyBinding> list = builtInKeyTable();
  KeyListEditor editor(list);
  EXPECT_EQ(editor.selected(), -1);
  EXPECT_FALSE(editor.setOperation(Operation::Reload));
  EXPECT_FALSE(editor.moveUp());
  EXPECT_FALSE(editor.remove());

  EXPECT_EQ(editor.add(), 9);
  ASSERT_EQ(list.size(), 10u);
  KeyBinding added;
  added.key.modCtrl = added.key.modShift = true;
  added.key.keyCode = virtual_key::letterA;
  added.opType = Operation::StepExplorerMode;
  EXPECT_EQ(list[9], added);
  EXPECT_TRUE(editor.canMoveUp());
  EXPECT_FALSE(editor.canMoveDown());

  EXPECT_TRUE(editor.moveUp());
  EXPECT_EQ(editor.selected(), 8);
  EXPECT_EQ(list[8], added);
  EXPECT_EQ(list[9].opType, Operation::AddCommand);
  EXPECT_TRUE(editor.setOperation(Operation::Reload));
  KeyStroke f2;
  f2.keyCode = 0x71;
  EXPECT_TRUE(editor.setKey(f2));
  EXPECT_EQ(list[8].opType, Operation::Reload);
  EXPECT_EQ(list[8].key, f2);
  EXPECT_TRUE(editor.moveDown());
  EXPECT_EQ(editor.selected(), 9);
  EXPECT_EQ(list[9].key, f2);

  editor.select(0);
  EXPECT_FALSE(editor.canMoveUp());
  EXPECT_TRUE(editor.canMoveDown());
  EXPECT_FALSE(editor.moveUp());
  EXPECT_TRUE(editor.remove());
  EXPECT_EQ(editor.selected(), -1);
  EXPECT_EQ(list.size(), 9u);
  EXPECT_EQ(list[0].opType, Operation::OpenItemFolder);

  editor.select(42);
  EXPECT_EQ(editor.selected(), -1);
  editor.select(3);
  editor.reset();
  EXPECT_EQ(list, builtInKeyTable());
  EXPECT_EQ(editor.selected(), -1);

  std::vector<KeyBinding> one = {added};
  KeyListEditor single(one);
  single.select(0);
  EXPECT_FALSE(single.canMoveUp());
  EXPECT_FALSE(single.canMoveDown());
  EXPECT_TRUE(single.remove());
  EXPECT_TRUE(one.empty());
}

}  // namespace
