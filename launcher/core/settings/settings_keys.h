// The names of the settings file: its root, its fourteen keys in writing
// order, and the attributes of a key combination.
#ifndef RUVO_LAUNCHER_CORE_SETTINGS_SETTINGS_KEYS_H
#define RUVO_LAUNCHER_CORE_SETTINGS_SETTINGS_KEYS_H

#include <cstddef>
#include <string_view>

namespace settings_keys {

constexpr std::u16string_view root = u"AppSetting";

// Indexes into `keys`, in the order the writer puts the elements.
enum Key : std::size_t {
  maxResult,
  explorerMode_MaxDepth,
  explorerMode_MaxMemory,
  hotkeyEnable,
  hotkeyId,
  keyCustomizeEnable,
  keyCustomize,
  showTaskIcon,
  noLoadIcon_SuspendDisk,
  autoSave_Enable_ExecuteCommand,
  autoSave_Enable_AddCommand,
  autoSave_Enable_Time,
  autoSave_Time,
  windowPosition,
  keyCount
};

constexpr std::u16string_view keys[keyCount] = {
    u"maxResult",
    u"explorerMode_MaxDepth",
    u"explorerMode_MaxMemory",
    u"hotkeyEnable",
    u"hotkeyId",
    u"keyCustomizeEnable",
    u"keyCustomize",
    u"showTaskIcon",
    u"noLoadIcon_SuspendDisk",
    u"autoSave_Enable_ExecuteCommand",
    u"autoSave_Enable_AddCommand",
    u"autoSave_Enable_Time",
    u"autoSave_Time",
    u"windowPosition",
};

constexpr std::u16string_view value = u"value";
constexpr std::u16string_view item = u"item";

// The attributes of "hotkeyId" and "item", in writing order; "item" has the
// sixth as well.
enum StrokeAttribute : std::size_t {
  keyCode,
  modShift,
  modAlt,
  modCtrl,
  modWin,
  opType,
  strokeAttributeCount
};
constexpr std::u16string_view strokeAttributes[strokeAttributeCount] = {
    u"keyCode", u"modShift", u"modAlt", u"modCtrl", u"modWin", u"opType",
};

// The corners of "windowPosition", which must come in this order.
constexpr std::u16string_view corners[4] = {u"x1", u"y1", u"x2", u"y2"};

}  // namespace settings_keys

#endif
