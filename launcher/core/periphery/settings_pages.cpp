#include "launcher/core/periphery/settings_pages.h"

#include <algorithm>
#include <utility>

#include "launcher/core/settings/virtual_keys.h"

namespace {

bool ticked(std::int32_t state) { return state == kChecked; }

}  // namespace

std::int32_t checkState(bool flag) { return flag ? kChecked : kUnchecked; }

std::int32_t displayedCheckState(std::int32_t state) {
  return state >= 0 && state <= 2 ? state : kUnchecked;
}

SettingsSheetValues copyIn(const AppSetting& setting) {
  SettingsSheetValues values;
  values.keys.hotkeyCheck = checkState(setting.hotkeyEnable);
  values.keys.hotkey = setting.hotkeyId;
  values.keys.customizeCheck = checkState(setting.keyCustomizeEnable);
  values.keys.bindings = setting.keyCustomize;
  values.search.maxResult = static_cast<std::int32_t>(setting.maxResult);
  values.search.memoryKb = static_cast<std::int32_t>(setting.explorerMode_MaxMemory >> 10);
  values.search.depth = setting.explorerMode_MaxDepth;
  values.misc.noLoadIconCheck = checkState(setting.noLoadIcon_SuspendDisk);
  values.misc.showTaskIconCheck = checkState(setting.showTaskIcon);
  values.misc.saveOnRunCheck = checkState(setting.autoSave_Enable_ExecuteCommand);
  values.misc.saveOnAddCheck = checkState(setting.autoSave_Enable_AddCommand);
  values.misc.saveByTimeCheck = checkState(setting.autoSave_Enable_Time);
  values.misc.minutes = static_cast<std::int32_t>(setting.autoSave_Time);
  return values;
}

void copyOut(const SettingsSheetValues& values, AppSetting& setting) {
  setting.hotkeyEnable = ticked(values.keys.hotkeyCheck);
  setting.hotkeyId = values.keys.hotkey;
  setting.keyCustomizeEnable = ticked(values.keys.customizeCheck);
  setting.keyCustomize = values.keys.bindings;
  setting.maxResult = static_cast<std::uint32_t>(values.search.maxResult);
  // Shifting the pattern alone would wrap 4 194 304 KB to a budget of 0.
  const std::uint32_t kilobytes =
      std::min(static_cast<std::uint32_t>(values.search.memoryKb), kMaxMemoryKb);
  setting.explorerMode_MaxMemory = kilobytes << 10;
  setting.explorerMode_MaxDepth = values.search.depth;
  setting.noLoadIcon_SuspendDisk = ticked(values.misc.noLoadIconCheck);
  setting.showTaskIcon = ticked(values.misc.showTaskIconCheck);
  setting.autoSave_Enable_ExecuteCommand = ticked(values.misc.saveOnRunCheck);
  setting.autoSave_Enable_AddCommand = ticked(values.misc.saveOnAddCheck);
  setting.autoSave_Enable_Time = ticked(values.misc.saveByTimeCheck);
  setting.autoSave_Time = static_cast<std::uint32_t>(values.misc.minutes);
}

const KeyBinding* KeyListEditor::selectedBinding() const {
  return selected_ >= 0 ? &bindings_[static_cast<std::size_t>(selected_)] : nullptr;
}

void KeyListEditor::select(int index) {
  selected_ = index >= 0 && index < static_cast<int>(bindings_.size()) ? index : -1;
}

bool KeyListEditor::setOperation(Operation op) {
  if (selected_ < 0) return false;
  bindings_[static_cast<std::size_t>(selected_)].opType = op;
  return true;
}

bool KeyListEditor::setKey(const KeyStroke& key) {
  if (selected_ < 0) return false;
  bindings_[static_cast<std::size_t>(selected_)].key = key;
  return true;
}

int KeyListEditor::add() {
  KeyBinding binding;
  binding.key.modCtrl = true;
  binding.key.modShift = true;
  binding.key.keyCode = virtual_key::letterA;
  binding.opType = Operation::StepExplorerMode;
  bindings_.push_back(binding);
  selected_ = static_cast<int>(bindings_.size()) - 1;
  return selected_;
}

bool KeyListEditor::moveUp() {
  if (!canMoveUp()) return false;
  const auto i = static_cast<std::size_t>(selected_);
  std::swap(bindings_[i], bindings_[i - 1]);
  --selected_;
  return true;
}

bool KeyListEditor::moveDown() {
  if (!canMoveDown()) return false;
  const auto i = static_cast<std::size_t>(selected_);
  std::swap(bindings_[i], bindings_[i + 1]);
  ++selected_;
  return true;
}

bool KeyListEditor::remove() {
  if (selected_ < 0) return false;
  bindings_.erase(bindings_.begin() + selected_);
  selected_ = -1;
  return true;
}

void KeyListEditor::reset() {
  bindings_ = builtInKeyTable();
  selected_ = -1;
}
