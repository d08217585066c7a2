// Fitting the stored window rectangle to the screens at start-up.
#ifndef RUVO_LAUNCHER_WINDOW_PLACEMENT_H
#define RUVO_LAUNCHER_WINDOW_PLACEMENT_H

#include "launcher/core/settings/setting_rect.h"
#include "launcher/core/window_area.h"

// shiftIntoArea() with the virtual screen, whose origin is negative when a
// monitor stands left of or above the primary one; a rectangle that then
// lies on no monitor (the gaps of an uneven arrangement) is shifted into the
// work area of the nearest monitor.
SettingRect fitToScreens(const SettingRect& rect);

#endif
