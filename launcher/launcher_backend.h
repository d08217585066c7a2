// What the launcher window asks of the rest of the launcher: the command
// database and its search, the settings record, the key operations, running
// commands, the hotkey, the tray icon and the keyword manager. The window
// owns one backend and calls it on the user-interface thread only. Every
// member has a harmless default, so the window runs (empty) without them.
#ifndef RUVO_LAUNCHER_LAUNCHER_BACKEND_H
#define RUVO_LAUNCHER_LAUNCHER_BACKEND_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "launcher/result_row.h"
#include "launcher/screen_rect.h"

class LauncherWindow;

class LauncherBackend {
 public:
  virtual ~LauncherBackend() = default;

  // Window initialisation, after the window's own rectangle has become the
  // default window position: load the settings file, then the database.
  virtual void load(LauncherWindow& window, const ScreenRect& defaultPosition) {
    windowPosition_ = defaultPosition;
  }
  // Window initialisation, after the list and its image list exist: apply
  // the settings (key table, limits, tray icon, autosave timer), register the
  // hotkey and the drop target.
  virtual void start(LauncherWindow& window) {}

  // The row limit of a search, also the size of the image list.
  virtual std::uint32_t maxResult() const { return 10; }
  // Where the window is placed at start (fitted to the screen by the window).
  virtual ScreenRect windowPosition() const { return windowPosition_; }
  virtual void storeWindowPosition(const ScreenRect& rect) { windowPosition_ = rect; }

  // The rows for the typed text, best first, at most maxResult().
  virtual std::vector<ResultRow> search(const std::u16string& text) { return {}; }
  // Called for every text change before the search, with the text's length
  // at the previous change; true when explorer mode took the text over (and
  // fills the list itself).
  virtual bool textChanged(LauncherWindow& window, const std::u16string& text,
                           std::size_t previousLength) {
    return false;
  }
  // The caption to restore in explorer mode; empty for the normal one.
  virtual std::u16string explorerCaption() const { return {}; }

  // A key-down offered to the key operations; true when one ran.
  virtual bool offerKey(LauncherWindow& window, unsigned virtualKey) { return false; }
  // Runs the row whose item data is item; typedText is the edit box's text.
  virtual void runRow(LauncherWindow& window, std::uint32_t item, bool withHistory,
                      const std::u16string& typedText) {}

  virtual void startKeywordManager(LauncherWindow& window) {}
  // The hotkey or the tray icon asks for the window; true when the backend
  // answered instead (while the keyword manager runs, its window comes to
  // the front, not the disabled launcher).
  virtual bool redirectToggle(LauncherWindow& window) { return false; }
  virtual void showSettings(LauncherWindow& window) {}
  // A path dropped onto the window: the add-command dialog.
  virtual void addCommand(LauncherWindow& window, const std::u16string& path) {}

  virtual void autosaveTick(LauncherWindow& window) {}
  virtual void trayNotification(LauncherWindow& window, std::uint32_t mouseMessage) {}
  virtual void taskbarCreated(LauncherWindow& window) {}
  virtual void environmentChanged() {}
  // WM_QUERYENDSESSION: merge the pending history, write nothing.
  virtual void mergePendingHistory() {}

  // Shutdown before the window goes: tray icon, autosave timer, drop target,
  // hotkey.
  virtual void stop(LauncherWindow& window) {}
  // Shutdown after the window is gone: the database, then the settings.
  // sessionEnding: the user is logging off, no message boxes.
  virtual void save(bool sessionEnding) {}

 private:
  ScreenRect windowPosition_;
};

#endif
