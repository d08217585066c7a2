// Dialog 234, "データベースの点検": the health check of the database with its
// progress and its findings, one line each (keyword, path, what is wrong).
// A line offers to select its command in the main list, and the shortcut
// commands among the lines can be handed to the shortcut expansion.
//
// Modeless, so that the main window stays usable while slow disks and
// servers are asked: the check runs on a HealthCheckWorker over a snapshot
// of the commands, and this dialog takes its findings over on a timer (and
// once more when the worker tells it has ended). The lines name commands by
// id, so a database edited meanwhile selects the commands where they are
// now, and a command that has gone selects nothing.
//
// Window thread only. The dialog reaches the frame through
// HealthCheckHost; it is created once, hidden when closed, and destroyed
// with the frame.
#ifndef RUVO_KEYWORD_MANAGER_HEALTH_CHECK_DIALOG_H
#define RUVO_KEYWORD_MANAGER_HEALTH_CHECK_DIALOG_H

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keyword_manager/core/command_store.h"
#include "keyword_manager/core/health_check.h"
#include "keyword_manager/core/health_check_worker.h"
#include "winui/dialog.h"
#include "winui/dialog_resize.h"
#include "winui/message_loop.h"

// What the dialog asks of the frame.
class HealthCheckHost {
 public:
  // The commands as they are now, the row being edited written back first;
  // none while another command of the frame runs (a dialog of its own).
  virtual std::optional<std::vector<CheckedCommand>> healthSnapshot() = 0;
  // What the worker makes its probe with (called on the worker thread).
  virtual HealthCheckWorker::ProbeMaker healthProbeMaker() = 0;
  // Selects the commands, those still in the database, in the main list.
  virtual void selectInList(const std::vector<CommandStore::Id>& ids) = 0;
  // The shortcut expansion for the commands still in the database.
  virtual void expandShortcuts(const std::vector<CommandStore::Id>& ids) = 0;

 protected:
  ~HealthCheckHost() = default;
};

class HealthCheckDialog : public winui::Dialog, public winui::MessageFilter {
 public:
  // Posted by the worker when its run has ended.
  static constexpr UINT kEndedMessage = WM_APP + 40;
  // While a check runs, its findings are taken over this often.
  static constexpr UINT_PTR kTakeTimer = 1;
  static constexpr UINT kTakeIntervalMs = 100;

  HealthCheckDialog(winui::MessageLoop& loop, HealthCheckHost& host);
  ~HealthCheckDialog() override;

  // Creates the window on first use (owned by owner), shows and activates
  // it, and starts a check of the commands unless one runs. False when it
  // cannot be made.
  bool open(HINSTANCE instance, HWND owner, std::vector<CheckedCommand> commands);
  bool running() const { return worker_ != nullptr; }

  // The findings taken over so far, in the order of the lines.
  const std::vector<HealthFinding>& findings() const { return findings_; }
  // The snapshot the findings index into.
  const std::vector<CheckedCommand>& checkedCommands() const { return *snapshot_; }

  // winui::MessageFilter: the dialog's keyboard handling.
  bool preTranslateMessage(MSG& msg) override;

 protected:
  bool onInit() override;
  bool onCommand(int id, int code, HWND control) override;
  bool onNotify(const NMHDR& header, LRESULT& result) override;
  bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void onGetDisplayInfo(NMLVDISPINFOW& info);
  void runCommand(int id);
  void start(std::vector<CheckedCommand> commands);
  // Ends the run at hand, if any: cancelled, waited for (HealthCheckWorker::
  // stop), its last findings taken over.
  void stopCheck();
  void takeHandover();
  void showState();
  void updateButtons();
  void hide();
  // The ids of the commands of the selected lines.
  std::vector<CommandStore::Id> selectedIds() const;
  // Of the selected lines, or of every line when none is selected: the
  // commands whose path is a shortcut.
  std::vector<CommandStore::Id> shortcutIds() const;

  winui::MessageLoop& loop_;
  HealthCheckHost& host_;
  winui::DialogResize resize_;
  HWND list_ = nullptr;
  bool registered_ = false;
  std::shared_ptr<const std::vector<CheckedCommand>> snapshot_;
  std::unique_ptr<HealthCheckWorker> worker_;
  std::vector<HealthFinding> findings_;
  std::size_t checked_ = 0;
  HealthCheckHandover::State state_ = HealthCheckHandover::State::finished;
  std::u16string failure_;
  // The text handed to the list for the cell it draws.
  std::wstring cell_;
};

#endif
