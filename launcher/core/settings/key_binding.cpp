#include "launcher/core/settings/key_binding.h"

#include "launcher/core/settings/virtual_keys.h"

namespace {

// Indexed by the operation's value.
constexpr std::u16string_view kNames[kOperationCount] = {
    u"StepExplorerMode",
    u"StepCommandLauncherMode",
    u"StepIn",
    u"StepOut",
    u"OpenItem",
    u"OpenItemFolder",
    u"ExplorerItemFolder",
    u"SendToFileDialog",
    u"AddCommand",
    u"Reload",
};

bool inRange(Operation op) {
  const auto value = static_cast<std::int32_t>(op);
  return value >= 0 && value < kOperationCount;
}

KeyBinding binding(std::uint32_t keyCode, bool ctrl, bool shift, Operation op) {
  KeyBinding result;
  result.key.modCtrl = ctrl;
  result.key.modShift = shift;
  result.key.keyCode = keyCode;
  result.opType = op;
  return result;
}

}  // namespace

std::u16string_view operationName(Operation op) {
  return kNames[inRange(op) ? static_cast<std::int32_t>(op) : 0];
}

bool operationFromName(std::u16string_view name, Operation& op) {
  for (int i = 0; i < kOperationCount; ++i) {
    if (kNames[i] == name) {
      op = static_cast<Operation>(i);
      return true;
    }
  }
  return false;
}

OperationScope operationScope(Operation op) {
  switch (op) {
    case Operation::StepExplorerMode:
      return OperationScope::commandLauncherMode;
    case Operation::StepCommandLauncherMode:
    case Operation::AddCommand:
    case Operation::Reload:
      return OperationScope::explorerMode;
    case Operation::StepIn:
    case Operation::StepOut:
    case Operation::OpenItem:
    case Operation::OpenItemFolder:
    case Operation::ExplorerItemFolder:
    case Operation::SendToFileDialog:
      return OperationScope::bothModes;
  }
  // A value outside the ten behaves as value 0 everywhere else too.
  return OperationScope::commandLauncherMode;
}

bool operationAppliesIn(Operation op, bool explorerMode) {
  switch (operationScope(op)) {
    case OperationScope::commandLauncherMode:
      return !explorerMode;
    case OperationScope::explorerMode:
      return explorerMode;
    case OperationScope::bothModes:
      return true;
  }
  return false;
}

bool operator==(const KeyStroke& a, const KeyStroke& b) {
  return a.modAlt == b.modAlt && a.modCtrl == b.modCtrl && a.modShift == b.modShift &&
         a.modWin == b.modWin && a.keyCode == b.keyCode;
}

std::uint32_t hotkeyModifiers(const KeyStroke& stroke) {
  return (stroke.modAlt ? 1u : 0u) | (stroke.modCtrl ? 2u : 0u) | (stroke.modShift ? 4u : 0u) |
         (stroke.modWin ? 8u : 0u);
}

bool operator==(const KeyBinding& a, const KeyBinding& b) {
  return a.key == b.key && a.opType == b.opType;
}

bool bindingMatches(const KeyBinding& binding, const KeyStroke& pressed) {
  return binding.key.keyCode != 0 && binding.key == pressed;
}

const KeyBinding* findBinding(const std::vector<KeyBinding>& table, const KeyStroke& pressed,
                              bool explorerMode) {
  for (const KeyBinding& entry : table) {
    if (bindingMatches(entry, pressed) && operationAppliesIn(entry.opType, explorerMode)) {
      return &entry;
    }
  }
  return nullptr;
}

std::vector<KeyBinding> builtInKeyTable() {
  using virtual_key::back;
  using virtual_key::enter;
  using virtual_key::tab;
  return {
      binding(enter, false, false, Operation::OpenItem),
      binding(enter, false, true, Operation::OpenItemFolder),
      binding(enter, true, false, Operation::SendToFileDialog),
      // One key, two modes: Tab goes into explorer mode and back out.
      binding(tab, false, false, Operation::StepExplorerMode),
      binding(tab, false, false, Operation::StepCommandLauncherMode),
      binding(back, false, true, Operation::StepOut),
      binding(virtual_key::oemAttn, false, false, Operation::StepIn),
      binding(virtual_key::f5, false, false, Operation::Reload),
      binding(virtual_key::insert, true, false, Operation::AddCommand),
  };
}
