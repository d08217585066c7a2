#include "launcher/window_placement.h"

#include <windows.h>

SettingRect fitToScreens(const SettingRect& rect) {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const SettingRect virtualScreen{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                  top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  SettingRect fitted = shiftIntoArea(rect, virtualScreen);

  const RECT probe{fitted.x1, fitted.y1, fitted.x2, fitted.y2};
  if (MonitorFromRect(&probe, MONITOR_DEFAULTTONULL) != nullptr) return fitted;
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromRect(&probe, MONITOR_DEFAULTTONEAREST), &info)) return fitted;
  const RECT& work = info.rcWork;
  return shiftIntoArea(fitted, {work.left, work.top, work.right, work.bottom});
}
