// A window rectangle in screen pixels: left and top inclusive, right and
// bottom exclusive (the settings file's x1, y1, x2, y2).
#ifndef RUVO_LAUNCHER_CORE_SETTINGS_SETTING_RECT_H
#define RUVO_LAUNCHER_CORE_SETTINGS_SETTING_RECT_H

#include <cstdint>

struct SettingRect {
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
};

inline bool operator==(const SettingRect& a, const SettingRect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

#endif
