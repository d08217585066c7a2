// Bringing one of the launcher's windows (or the keyword manager's) to the
// front when the user asked for it through the hotkey, the tray icon or a
// second start.
#ifndef RUVO_LAUNCHER_FOREGROUND_H
#define RUVO_LAUNCHER_FOREGROUND_H

#include <windows.h>

// SetForegroundWindow first; only where the system refuses, the
// foreground-lock time-out is set to 0 for one more try and put back at
// once (never written to the user's profile). True when window is in front.
bool bringWindowToFront(HWND window);

#endif
