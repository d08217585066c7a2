// Fitting a stored window rectangle into a screen area: the arithmetic of
// the window placement at start-up, apart from the system's monitors
// (launcher/window_placement.h asks them).
#ifndef RUVO_LAUNCHER_CORE_WINDOW_AREA_H
#define RUVO_LAUNCHER_CORE_WINDOW_AREA_H

#include "launcher/core/settings/setting_rect.h"

// Moves rect (without resizing it) so that it ends inside area on the right
// and bottom, and then begins inside it on the left and top; a rectangle
// larger than area keeps its left and top edges at area's.
SettingRect shiftIntoArea(const SettingRect& rect, const SettingRect& area);

#endif
