// The values the settings sheet's three pages edit, as the pages hold them
// while the sheet is open (check states and signed numbers), and the copies
// between them and the settings record. Nothing reaches AppSetting except
// through copyOut, which the sheet's caller runs only after OK.
#ifndef RUVO_LAUNCHER_CORE_PERIPHERY_SETTINGS_PAGES_H
#define RUVO_LAUNCHER_CORE_PERIPHERY_SETTINGS_PAGES_H

#include <cstdint>
#include <vector>

#include "launcher/core/settings/app_setting.h"

// Check states: 0 not ticked, 1 ticked, 2 undetermined. A check box shows a
// state outside 0 to 2 as not ticked; only 1 copies out as set.
constexpr std::int32_t kUnchecked = 0;
constexpr std::int32_t kChecked = 1;
std::int32_t checkState(bool flag);
std::int32_t displayedCheckState(std::int32_t state);

struct KeyPageValues {
  std::int32_t hotkeyCheck = kUnchecked;
  KeyStroke hotkey;
  std::int32_t customizeCheck = kUnchecked;
  std::vector<KeyBinding> bindings;
};

struct ResultSearchPageValues {
  std::int32_t maxResult = 0;
  std::int32_t memoryKb = 0;
  std::int32_t depth = 0;
};

struct MiscPageValues {
  std::int32_t noLoadIconCheck = kUnchecked;
  std::int32_t showTaskIconCheck = kUnchecked;
  std::int32_t saveOnRunCheck = kUnchecked;
  std::int32_t saveOnAddCheck = kUnchecked;
  std::int32_t saveByTimeCheck = kUnchecked;
  std::int32_t minutes = 0;
};

struct SettingsSheetValues {
  KeyPageValues keys;
  ResultSearchPageValues search;
  MiscPageValues misc;
};

SettingsSheetValues copyIn(const AppSetting& setting);
// Numbers go back as their 32-bit patterns (no range is enforced), except
// the memory budget: kilobytes above kMaxMemoryKb (negative ones included,
// as their patterns) are kept at kMaxMemoryKb, the most that fits the
// byte count.
void copyOut(const SettingsSheetValues& values, AppSetting& setting);
constexpr std::uint32_t kMaxMemoryKb = 0xFFFFFFFFu >> 10;

// The key page's working list and its selected binding (-1 for none), with
// the page's editing steps. The page mirrors the list in its list view.
class KeyListEditor {
 public:
  explicit KeyListEditor(std::vector<KeyBinding>& bindings) : bindings_(bindings) {}

  int selected() const { return selected_; }
  const KeyBinding* selectedBinding() const;
  // An index outside the list selects nothing.
  void select(int index);

  bool canMoveUp() const { return selected_ > 0; }
  bool canMoveDown() const {
    return selected_ >= 0 && selected_ + 1 < static_cast<int>(bindings_.size());
  }

  // Without a selection these change nothing and answer false.
  bool setOperation(Operation op);
  bool setKey(const KeyStroke& key);
  // Appends Ctrl + Shift + 'A' for StepExplorerMode and selects it; its
  // index.
  int add();
  // Swap the selected binding with its neighbour; the selection moves with
  // it. False when there is no such neighbour.
  bool moveUp();
  bool moveDown();
  // Deletes the selected binding; nothing is selected afterwards.
  bool remove();
  // The built-in table; nothing selected.
  void reset();

 private:
  std::vector<KeyBinding>& bindings_;
  int selected_ = -1;
};

#endif
