// Failure messages' form of the launcher's value types (declared in
// tests/support/printers.h).
#include <ostream>

#include "launcher/core/settings/key_binding.h"
#include "launcher/core/settings/setting_rect.h"
#include "tests/support/printers.h"

void PrintTo(const SettingRect& rect, std::ostream* os) {
  *os << "{x1 " << rect.x1 << ", y1 " << rect.y1 << ", x2 " << rect.x2 << ", y2 " << rect.y2 << "}";
}

void PrintTo(const KeyStroke& stroke, std::ostream* os) {
  *os << "{";
  if (stroke.modCtrl) *os << "Ctrl+";
  if (stroke.modAlt) *os << "Alt+";
  if (stroke.modShift) *os << "Shift+";
  if (stroke.modWin) *os << "Win+";
  *os << "key " << stroke.keyCode << "}";
}

void PrintTo(const KeyBinding& binding, std::ostream* os) {
  PrintTo(binding.key, os);
  *os << " -> ";
  test_support::printUtf16(operationName(binding.opType), os);
}
