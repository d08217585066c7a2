// Key combinations, the ten launcher operations and the bindings between
// them: the data behind the hotkey, the key table and the settings file.
#ifndef RUVO_LAUNCHER_CORE_SETTINGS_KEY_BINDING_H
#define RUVO_LAUNCHER_CORE_SETTINGS_KEY_BINDING_H

#include <cstdint>
#include <string_view>
#include <vector>

// The numbers are part of the key page's combo box order; the settings file
// stores the names.
enum class Operation : std::int32_t {
  StepExplorerMode = 0,
  StepCommandLauncherMode = 1,
  StepIn = 2,
  StepOut = 3,
  OpenItem = 4,
  OpenItemFolder = 5,
  ExplorerItemFolder = 6,
  SendToFileDialog = 7,
  AddCommand = 8,
  Reload = 9,
};

constexpr int kOperationCount = 10;

// The file name of an operation; a value outside the ten reads as
// "StepExplorerMode", the name of value 0.
std::u16string_view operationName(Operation op);
// Exactly one of the ten names, case-sensitive; false leaves op unchanged.
bool operationFromName(std::u16string_view name, Operation& op);

// The mode in which an operation may run.
enum class OperationScope { commandLauncherMode, explorerMode, bothModes };
OperationScope operationScope(Operation op);
bool operationAppliesIn(Operation op, bool explorerMode);

struct KeyStroke {
  bool modAlt = false;
  bool modCtrl = false;
  bool modShift = false;
  bool modWin = false;
  std::uint32_t keyCode = 0;  // virtual-key code
};

bool operator==(const KeyStroke& a, const KeyStroke& b);
inline bool operator!=(const KeyStroke& a, const KeyStroke& b) { return !(a == b); }

// The modifier bits of the system hotkey call: Alt 1, Ctrl 2, Shift 4, Win 8.
std::uint32_t hotkeyModifiers(const KeyStroke& stroke);

struct KeyBinding {
  KeyStroke key;
  Operation opType = Operation::StepExplorerMode;
};

bool operator==(const KeyBinding& a, const KeyBinding& b);
inline bool operator!=(const KeyBinding& a, const KeyBinding& b) { return !(a == b); }

// The four flags equal exactly and the codes are the same. Key code 0 is no
// key: a binding read from a file without its keyCode never fires.
bool bindingMatches(const KeyBinding& binding, const KeyStroke& pressed);

// The first binding that matches and whose operation applies in the mode;
// null when none does.
const KeyBinding* findBinding(const std::vector<KeyBinding>& table, const KeyStroke& pressed,
                              bool explorerMode);

// The nine built-in bindings, in their order: the key table when key
// customisation is off, and the default of the user's own list.
std::vector<KeyBinding> builtInKeyTable();

#endif
