// The window code's name for the stored window rectangle: screen pixels,
// left/top inclusive, right/bottom exclusive.
#ifndef RUVO_LAUNCHER_SCREEN_RECT_H
#define RUVO_LAUNCHER_SCREEN_RECT_H

#include "launcher/core/settings/setting_rect.h"

using ScreenRect = SettingRect;

#endif
