// What the launcher window asks of the rest of the launcher: the settings
// record, the command database and its search, running commands, the files,
// the hotkey, the tray icon and the keyword manager. The window owns one
// backend and calls it on the user-interface thread only; the backend talks
// back through LauncherView. Every member is required: a feature the
// program cannot offer says so to the user instead of doing nothing.
#ifndef RUVO_LAUNCHER_LAUNCHER_BACKEND_H
#define RUVO_LAUNCHER_LAUNCHER_BACKEND_H

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/core/settings/app_setting.h"
#include "launcher/launcher_view.h"
#include "launcher/core/result_row.h"
#include "launcher/core/settings/setting_rect.h"

class LauncherBackend {
 public:
  virtual ~LauncherBackend() = default;

  // Window initialisation, after the window's own rectangle has become the
  // default window position: load the settings file, then the database.
  virtual void load(LauncherView& view, const SettingRect& defaultPosition) = 0;
  // Window initialisation, after the list and its image list exist: apply
  // the settings (key table, tray icon, autosave timer), register the
  // hotkey.
  virtual void start(LauncherView& view) = 0;

  // The settings record in force: limits, key table, window position,
  // icons. Read-only for the window.
  virtual const AppSetting& setting() const = 0;
  virtual void storeWindowPosition(const SettingRect& rect) = 0;

  // The rows for the typed text, best first, at most the result limit.
  virtual std::vector<ResultRow> search(const std::u16string& text) = 0;
  // The stored path of a command ("/" or "\" as the user wrote it); empty
  // for an index that names no command.
  virtual std::u16string commandPath(std::uint32_t item) const = 0;

  // Runs command item; typedText is the edit box's text, recorded with the
  // usage when withHistory.
  virtual void runCommand(LauncherView& view, std::uint32_t item, bool withHistory,
                          const std::u16string& typedText) = 0;
  // Runs a path of explorer mode: no parameters, no history.
  virtual void runPath(LauncherView& view, const std::u16string& path) = 0;
  // Forgets every usage of command item from exactly typedText, saves as
  // after a run, and updates the results.
  virtual void forgetUsage(LauncherView& view, std::uint32_t item,
                           const std::u16string& typedText) = 0;
  // Opens the folder of target ("" for the shell's default action, or
  // "explore").
  virtual void openFolder(LauncherView& view, const std::u16string& target,
                          const std::u16string& verb) = 0;

  virtual void startKeywordManager(LauncherView& view) = 0;
  // The hotkey or the tray icon asks for the window; true when the backend
  // answered instead (while the keyword manager runs, its window comes to
  // the front, not the disabled launcher).
  virtual bool redirectToggle() = 0;
  virtual void showSettings(LauncherView& view) = 0;
  // A path dropped onto the window or chosen in explorer mode: the
  // add-command dialog.
  virtual void addCommand(LauncherView& view, const std::u16string& path) = 0;

  // The window was shown after it had been hidden (hotkey, tray icon, a
  // second start, the end of the keyword manager).
  virtual void windowShown(LauncherView& view) = 0;
  virtual void autosaveTick(LauncherView& view) = 0;
  virtual void trayNotification(LauncherView& view, std::uint32_t mouseMessage) = 0;
  virtual void taskbarCreated(LauncherView& view) = 0;
  virtual void environmentChanged() = 0;
  // WM_QUERYENDSESSION: merge the pending history, write nothing.
  virtual void mergePendingHistory() = 0;

  // Shutdown before the window goes: tray icon, autosave timer, drop target,
  // hotkey.
  virtual void stop(LauncherView& view) = 0;
  // Shutdown after the window is gone: the database, then the settings.
  // sessionEnding: the user is logging off, no message boxes.
  virtual void save(bool sessionEnding) = 0;
};

#endif
