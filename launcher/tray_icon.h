// The launcher's icon in the taskbar's notification area and its menu.
#ifndef RUVO_LAUNCHER_TRAY_ICON_H
#define RUVO_LAUNCHER_TRAY_ICON_H

#include <windows.h>

class TrayIcon {
 public:
  // Adds the icon when wanted and not shown, deletes it when shown and not
  // wanted. The shown state follows only calls the system accepted, so a
  // failed call is tried again by the next apply or taskbar restart.
  void show(HWND window, UINT callbackMessage, bool wanted);
  // The taskbar was re-created: whatever was shown is gone.
  void forget() { shown_ = false; }
  bool shown() const { return shown_; }

  // Menu resource menuId's pop-up at the cursor, its bottom-right corner at
  // the point; the choice arrives at the window as WM_COMMAND.
  static void popUpMenu(HWND window, HINSTANCE instance, int menuId);

 private:
  bool shown_ = false;
};

#endif
