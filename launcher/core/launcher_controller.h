// The launcher's rules of work, behind its window and apart from Win32: the
// settings record and the command database with their files, the search as
// rows for the list, running a command and recording its usage, forgetting
// a learned choice, the autosave, the hand-off of the database to the
// keyword manager and its reload afterwards, the load that another program
// held up, and the shutdown's saves. It reaches the system and the window
// through LauncherSystem only, so that every rule runs in the tests of every
// build, under the sanitizers too. Called on the user-interface thread only.
#ifndef RUVO_LAUNCHER_CORE_LAUNCHER_CONTROLLER_H
#define RUVO_LAUNCHER_CORE_LAUNCHER_CONTROLLER_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command_db/command_database.h"
#include "command_db/keyword_search.h"
#include "launcher/core/autosave_timer.h"
#include "launcher/core/database_lifecycle.h"
#include "launcher/core/result_row.h"
#include "launcher/core/settings/app_setting.h"
#include "launcher/core/settings_file.h"
#include "launcher/core/shell_request.h"

// What the rules ask of the system and of the window.
class LauncherSystem {
 public:
  virtual ~LauncherSystem() = default;

  // An error box with the launcher's caption, over the window.
  virtual void showError(const std::u16string& text) = 0;
  // The same once the window is gone: a box of its own, in front.
  virtual void showErrorWithoutWindow(const std::u16string& text) = 0;
  // Hands a request to the shell; true when it took it.
  virtual bool openWithShell(const ShellRequest& request) = 0;
  // The autosave timer with this period; 0 stops it.
  virtual void setAutosaveTimer(std::uint32_t periodMs) = 0;

  // The keyword manager: started on the database file (throws when it cannot
  // be), asked whether it still runs, brought to the front.
  virtual void startKeywordManager(const std::u16string& program,
                                   const std::u16string& database) = 0;
  virtual bool keywordManagerRunning() const = 0;
  virtual void bringKeywordManagerToFront() = 0;

  // The window: the rows for the unchanged text, hidden and disabled while
  // the keyword manager owns the database, shown and enabled again after,
  // brought to the front; gone once it is destroyed.
  virtual void updateResults() = 0;
  virtual void hideForKeywordManager() = 0;
  virtual void showAfterKeywordManager() = 0;
  virtual void bringToFront() = 0;
  virtual bool windowGone() const = 0;
};

class LauncherController {
 public:
  // The database's file-system seams (see DatabaseLifecycle).
  LauncherController(LauncherSystem& system, DatabaseLifecycle::EntryMaker makeEntry,
                     DatabaseLifecycle::FolderMaker makeFolder);

  // Window initialisation: the settings file, then the database, of the
  // user data folder; userFolder empty: the folder could not be found, for
  // the reason given (one box, then the defaults and an empty database, and
  // nothing is ever saved).
  void load(const std::u16string& userFolder, const std::u16string& folderError,
            const SettingRect& defaultPosition);

  AppSetting& setting() { return setting_; }
  const AppSetting& setting() const { return setting_; }
  CommandDatabase& database() { return db_; }
  const DatabaseLifecycle& store() const { return *store_; }
  const AutosaveTimer& autosaveTimer() const { return autosave_; }

  // The rows for the typed text, best first, at most the result limit.
  std::vector<ResultRow> search(const std::u16string& text);
  // The stored path of a command; empty for an index that names no command.
  std::u16string commandPath(std::uint32_t item) const;

  // Runs command item; on success the usage of typedText is recorded when
  // withHistory, and saved when the settings say so.
  void runCommand(std::uint32_t item, bool withHistory, const std::u16string& typedText);
  // A path of explorer mode: no parameters, no history.
  void runPath(const std::u16string& path);
  // Forgets every usage of command item from exactly typedText, saves as
  // after a run, and updates the results.
  void forgetUsage(std::uint32_t item, const std::u16string& typedText);
  // Opens the folder of target ("" for the shell's default action, or
  // "explore").
  void openFolder(const std::u16string& target, const std::u16string& verb);

  // The hand-off: saved, backed up, the keyword manager started, the file
  // marked as its own, the window hidden. While it runs, asking again
  // brings it to the front.
  void startKeywordManager(const std::u16string& programFolder, std::u16string_view programName);
  // The keyword manager ended: the window back, the database read again.
  void keywordManagerEnded();

  // The autosave timer as the settings want it.
  void applyAutosave(bool wanted);
  void autosaveTick();

  // The window was shown after it had been hidden: a database that another
  // program held at start is read now, before anything could save over it.
  void windowShown();
  // Before a command is added: the same, with the failure shown; false when
  // the database could not be read (nothing may be added then).
  bool readPendingDatabase();
  // A command from the add-command dialog, saved at once whatever the
  // autosave says, the rows filled anew (the indices after it moved).
  void addCommand(const Command& command);
  void saveAfterAdd();

  // WM_QUERYENDSESSION: merge the pending history, write nothing.
  void mergePendingHistory() { db_.mergePendingHistory(); }
  // Shutdown, after the window is gone: the database, then the settings.
  // sessionEnding: the user is logging off, no message boxes.
  void save(bool sessionEnding);

 private:
  void showError(std::u16string_view firstLine);  // inside a catch
  // A save with its error box; false when nothing was written.
  bool saveDatabase(SaveOccasion occasion);
  void loadDatabase();
  void loadSettings();

  LauncherSystem& system_;
  DatabaseLifecycle::EntryMaker makeEntry_;
  DatabaseLifecycle::FolderMaker makeFolder_;
  AppSetting setting_;
  CommandDatabase db_;
  KeywordSearch keywordSearch_;
  std::unique_ptr<DatabaseLifecycle> store_;
  std::unique_ptr<SettingsFile> settingsFile_;  // null without a user folder
  // Why there is no user folder, for the keyword manager's error box.
  std::u16string userFolderError_;
  AutosaveTimer autosave_;
};

#endif
