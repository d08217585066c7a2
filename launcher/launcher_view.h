// What the launcher's working parts (the backend) ask of the launcher
// window. LauncherWindow implements it; the backend never sees the window's
// concrete class, so each side can be tested with a stand-in for the other.
// Called on the user-interface thread only.
#ifndef RUVO_LAUNCHER_LAUNCHER_VIEW_H
#define RUVO_LAUNCHER_LAUNCHER_VIEW_H

#include <windows.h>

#include <string>

#include "winui/message_loop.h"

class LauncherView {
 public:
  // The window's own messages and timers, and the registered message of a
  // second start.
  static constexpr UINT kTrayMessage = WM_APP + 1;
  static constexpr UINT kTakeDroppedPath = WM_APP + 2;
  // Posted to itself after a change of the monitor's DPI: the rows are
  // measured again once the controls have their new fonts. Carries nothing.
  static constexpr UINT kRelayout = WM_APP + 3;
  // Posted to itself when a log-off was announced during initialisation.
  static constexpr UINT kPendingEndSession = WM_APP + 4;
  static constexpr UINT_PTR kAutosaveTimer = 1;
  static constexpr UINT_PTR kCaptionTimer = 2;
  static constexpr UINT kCaptionErrorMs = 1500;
  // The registered message by which a second start of the launcher asks
  // this one to show itself. It carries nothing.
  static constexpr const wchar_t* kShowRequestName = L"Ruvo.Launcher.ShowRequest";

  virtual ~LauncherView() = default;

  // The window's handle: owner of message boxes, target of the timers, the
  // hotkey and the tray icon's messages. Null once the window is gone.
  virtual HWND windowHandle() const = 0;
  virtual HINSTANCE instance() const = 0;
  virtual winui::MessageLoop& loop() = 0;

  virtual std::u16string editText() const = 0;
  // Refills the list for the unchanged edit text, in either mode.
  virtual void updateResults() = 0;
  // The text of string stringId in the caption for 1.5 s, with the error
  // beep.
  virtual void showCaptionError(UINT stringId) = 0;
  // Show and bring to the front, or hide when already in front.
  virtual void toggle() = 0;
  virtual void bringToFront() = 0;

  // The keyword manager hand-off: the window is hidden and disabled while
  // the manager owns the database, and is shown and enabled again after.
  virtual void hideForKeywordManager() = 0;
  virtual void showAfterKeywordManager() = 0;

  // The settings record changed (the settings sheet's OK): the window takes
  // the new limits; the caller updates the results.
  virtual void settingsApplied() = 0;
};

#endif
