// The launcher's working parts behind its window, the Win32 side of them:
// the rules of work are LauncherController's (launcher/core), which reaches
// the system through this class; here are the message boxes, the shell, the
// timers, the hotkey, the tray icon, the settings sheet, the add-command
// dialog and the keyword manager's process.
#ifndef RUVO_LAUNCHER_RUVO_BACKEND_H
#define RUVO_LAUNCHER_RUVO_BACKEND_H

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "launcher/core/database_lifecycle.h"
#include "launcher/core/launcher_controller.h"
#include "launcher/keyword_manager_handoff.h"
#include "launcher/launcher_backend.h"
#include "launcher/core/periphery/command_proposal.h"
#include "launcher/core/settings/app_setting.h"
#include "launcher/core/shell_request.h"
#include "launcher/tray_icon.h"
#include "utility/system/environment.h"

// What the backend takes from the system; tests replace parts of it.
struct BackendServices {
  // The folder of RuvoKeyEdit.exe; empty: the launcher's own folder.
  std::u16string programFolder;
  // The user data folder; empty: "UserData/" + the user name beside the
  // launcher.
  std::u16string userFolder;
  // A message box; the answer is the button chosen (IDOK, IDRETRY, ...).
  std::function<int(HWND owner, const std::u16string& text, const std::u16string& caption,
                    UINT flags)>
      messageBox;
  // Hands a request to the shell; true when it took it.
  std::function<bool(HWND owner, const ShellRequest& request)> openWithShell;
  // The database's file-system seam (see DatabaseLifecycle).
  DatabaseLifecycle::EntryMaker makeEntry;
  // The version resource of a program, for the add-command dialog's
  // proposals; empty: the system's.
  VersionReader readVersion;
  bool useHotkey = true;
  bool useTrayIcon = true;
};

class RuvoBackend : public LauncherBackend, private LauncherSystem {
 public:
  explicit RuvoBackend(BackendServices services = {});
  ~RuvoBackend() override;

  void load(LauncherView& view, const SettingRect& defaultPosition) override;
  void start(LauncherView& view) override;

  const AppSetting& setting() const override { return controller_.setting(); }
  void storeWindowPosition(const SettingRect& rect) override;

  std::vector<ResultRow> search(const std::u16string& text) override;
  std::u16string commandPath(std::uint32_t item) const override;
  void runCommand(LauncherView& view, std::uint32_t item, bool withHistory,
                  const std::u16string& typedText) override;
  void runPath(LauncherView& view, const std::u16string& path) override;
  void forgetUsage(LauncherView& view, std::uint32_t item,
                   const std::u16string& typedText) override;
  void openFolder(LauncherView& view, const std::u16string& target,
                  const std::u16string& verb) override;

  void startKeywordManager(LauncherView& view) override;
  bool redirectToggle() override;
  void showSettings(LauncherView& view) override;
  void addCommand(LauncherView& view, const std::u16string& path) override;

  void windowShown(LauncherView& view) override;
  void autosaveTick(LauncherView& view) override;
  void trayNotification(LauncherView& view, std::uint32_t mouseMessage) override;
  void taskbarCreated(LauncherView& view) override;
  void environmentChanged() override;
  void mergePendingHistory() override;

  void stop(LauncherView& view) override;
  void save(bool sessionEnding) override;

  // Pushes the settings into the running launcher: key table, tray icon,
  // autosave timer (the list sizes follow the result limit).
  void apply(LauncherView& view);

  // For tests.
  AppSetting& setting() { return controller_.setting(); }
  CommandDatabase& database() { return controller_.database(); }
  const DatabaseLifecycle& store() const { return controller_.store(); }
  const AutosaveTimer& autosaveTimer() const { return controller_.autosaveTimer(); }
  bool keywordManagerRunning() const override { return handOff_ && handOff_->running(); }
  bool trayIconShown() const { return tray_.shown(); }
  bool hotkeyRegistered() const { return hotkeyRegistered_; }

 private:
  // LauncherSystem.
  void showError(const std::u16string& text) override;
  void showErrorWithoutWindow(const std::u16string& text) override;
  bool openWithShell(const ShellRequest& request) override;
  void setAutosaveTimer(std::uint32_t periodMs) override;
  void startKeywordManager(const std::u16string& program, const std::u16string& database) override;
  void bringKeywordManagerToFront() override;
  void updateResults() override;
  void hideForKeywordManager() override;
  void showAfterKeywordManager() override;
  void bringToFront() override;
  bool windowGone() const override;

  HWND window() const { return view_ != nullptr ? view_->windowHandle() : nullptr; }
  int showMessage(HWND owner, const std::u16string& text, UINT flags);
  // While hotkeyEnable is set: registers the hotkey, asking message 146
  // when another program holds it.
  void registerHotkey(LauncherView& view);
  class CommandAdder;

  BackendServices services_;
  LauncherController controller_;
  std::unique_ptr<KeywordManagerHandOff> handOff_;
  TrayIcon tray_;
  tansy::EnvironmentNames environment_;
  LauncherView* view_ = nullptr;
  bool hotkeyRegistered_ = false;
};

#endif
