// The keyword manager's main window: a frame with the menu 128, the toolbar
// in a rebar, the status bar and the command view as its client. It owns
// the database (through the document), the filter manager, the settings
// record and the view for the life of the process, and runs every menu
// command. What happens to files is ManagerDocument's; the frame shows it
// (DocumentView).
//
// Re-entrancy: a message box or a file dialog runs a modal loop that keeps
// delivering messages. While a command runs, a close request waits until it
// has finished (the close sequence would destroy what the command still
// uses), and other commands, drops and timers that arrive are ignored. The
// question about unsaved changes at a close counts as such a command.
#ifndef RUVO_KEYWORD_MANAGER_MANAGER_WINDOW_H
#define RUVO_KEYWORD_MANAGER_MANAGER_WINDOW_H

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "keyword_manager/command_edit_view.h"
#include "keyword_manager/core/health_check_worker.h"
#include "keyword_manager/core/main_form_info.h"
#include "filters/host/manager.h"
#include "keyword_manager/core/manager_document.h"
#include "keyword_manager/core/shortcut_expansion.h"
#include "keyword_manager/health_check_dialog.h"
#include "winui/file_dialog.h"
#include "winui/frame_bars.h"
#include "winui/message_loop.h"
#include "winui/window.h"

// What the window asks of the desktop; a test stands in for the modal
// parts. The defaults are the common file dialogs and the message box.
class WindowServices {
 public:
  virtual ~WindowServices() = default;
  // The dialog with the request's formats as its type list; the chosen path
  // as the dialog gives it.
  virtual std::optional<FileChoice> chooseFile(winui::FileDialogKind kind, HWND owner,
                                               const FileDialogRequest& request);
  // A box with one OK button and an empty caption.
  virtual void showBox(HWND owner, const std::u16string& text);
  // A box with Yes and No and the exclamation icon; true for Yes.
  virtual bool confirm(HWND owner, const std::u16string& text, const std::u16string& caption);
  // A box with Yes, No and Cancel and the exclamation icon: IDYES, IDNO or
  // IDCANCEL (also when the box is closed without an answer).
  virtual int askYesNoCancel(HWND owner, const std::u16string& text, const std::u16string& caption);
  // What reads the shortcut files of an expansion; throws tansy::Exception
  // when the shell cannot provide it.
  virtual std::unique_ptr<ShortcutReader> shortcutReader();
  // What the health check's worker makes its probe with: the real disks,
  // drives and servers, and the shell's shortcuts in the worker's own COM
  // apartment.
  virtual HealthCheckWorker::ProbeMaker healthProbeMaker();
};

class ManagerWindow : public winui::Window,
                      public winui::MessageFilter,
                      public DocumentView,
                      public HealthCheckHost {
 public:
  static constexpr const wchar_t* kClassName = L"RuvoKeyEditFrame";
  // Asked on close when the changes would be lost.
  static constexpr char16_t kSaveQuestion[] = u"変更を保存しますか？";
  // The process's exit code after every run with a window: it carries
  // nothing (callers learn nothing of success from it).
  static constexpr int kExitCode = 1;

  // Registers the filter libraries of filtersFolder. services: the real
  // dialogs when null.
  ManagerWindow(winui::MessageLoop& loop, HINSTANCE instance, const std::u16string& filtersFolder,
                SettingsStore& settingsStore, std::unique_ptr<WindowServices> services = nullptr);
  ~ManagerWindow() override;

  // Reads the settings, then creates the frame at the system's position
  // with the stored size. False when it cannot be created.
  bool create();
  // Shows the window, then runs the command-line step (which fills the
  // list).
  void show(int showCommand, std::u16string_view commandLine);

  ManagerDocument& document() { return document_; }
  CommandEditView& view() { return view_; }
  const db_filter::Manager& filters() const { return filters_; }
  ManagerSettings& settings() { return settings_; }
  winui::FrameBars& bars() { return bars_; }
  HealthCheckDialog& healthCheck() { return healthCheck_; }
  HMENU recentFilesMenu() const;

  // After the message loop: a window still there has not been through its
  // close sequence (the loop ended on a quit message the frame did not
  // post); the sequence runs now, so that an armed autosave, the changes
  // and the settings are not lost.
  void closeAfterLoop();

  // winui::MessageFilter: the accelerators, then the view's keys.
  bool preTranslateMessage(MSG& msg) override;

  // DocumentView
  void commit() override;
  void releaseRows() override;
  void fill() override;
  void showStatus(const std::u16string& text) override;
  void showFailure(const std::u16string& text) override;
  void recentFilesChanged() override;
  std::optional<FileChoice> chooseFileToOpen(const FileDialogRequest& request) override;
  std::optional<FileChoice> chooseFileToSave(const FileDialogRequest& request) override;

  // HealthCheckHost. Like the menu commands, the dialog's requests are
  // refused while a command of the frame runs (its modal loop keeps the
  // modeless dialog usable) or the frame closes.
  std::optional<std::vector<CheckedCommand>> healthSnapshot() override;
  HealthCheckWorker::ProbeMaker healthProbeMaker() override;
  void selectInList(const std::vector<CommandStore::Id>& ids) override;
  void expandShortcuts(const std::vector<CommandStore::Id>& ids) override;

 protected:
  bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  // Counts the commands under way; the last one to finish delivers a close
  // request that arrived meanwhile.
  class BusyScope {
   public:
    explicit BusyScope(ManagerWindow& window) : window_(window) { ++window_.busy_; }
    ~BusyScope();

   private:
    ManagerWindow& window_;
  };

  bool onCreate();
  void onCommand(WORD id);
  void runCommand(WORD id);
  void onDropFiles(HDROP drop);
  // ask: whether unsaved changes are asked about (not at the end of a
  // session, which asked before it ended).
  void onClose(bool ask = true);
  // Whether the window may go as far as unsaved changes are concerned: none
  // there, or an armed autosave that will write them, or the user's answer
  // (Yes and a save that worked, or No). The database is committed.
  bool changesMayGo();
  void layout();
  void toggleToolbar();
  void toggleStatusBar();
  void collectFormInfo();
  // The shortcut expansion of every command, or of the selected rows'.
  void expandShortcuts(bool selectedOnly);
  // The expansion dialog for the commands, owned by owner; the list is
  // filled again when it changed something.
  void runExpansion(const std::vector<CommandStore::Ref>& commands, HWND owner);
  void openHealthCheck();
  void deleteHistory();
  void rebuildRecentFilesMenu();
  std::optional<FileChoice> chooseFile(winui::FileDialogKind kind,
                                       const FileDialogRequest& request);

  winui::MessageLoop& loop_;
  HINSTANCE instance_;
  SettingsStore& settingsStore_;
  std::unique_ptr<WindowServices> services_;
  db_filter::Manager filters_;
  ManagerSettings settings_;
  ManagerDocument document_;
  CommandEditView view_;
  HealthCheckDialog healthCheck_;
  winui::FrameBars bars_;
  HACCEL accelerators_ = nullptr;
  HICON icon_ = nullptr;
  int busy_ = 0;
  bool closePending_ = false;
  bool closing_ = false;
  bool registered_ = false;
};

// The process's whole run: the window, the command-line step, the message
// loop, the close (the settings are read and written through
// settingsStore). Returns ManagerWindow::kExitCode, whatever ended the
// loop, or 0 when the window cannot be made.
int runKeywordManager(HINSTANCE instance, int showCommand, std::u16string_view commandLine,
                      const std::u16string& filtersFolder, SettingsStore& settingsStore);

#endif
