// The add-command dialog (template 207): a new command for a dropped file or
// text, or for the entry selected in explorer mode, proposed from its path
// and, for programs, from their version resource.
//
// Window thread only. The dialog is modal and owned by the launcher window;
// while it is open the window's own messages (timers, a second drop) are
// still delivered. It adds nothing if the owner goes away meanwhile.
#ifndef RUVO_LAUNCHER_PERIPHERY_ADD_COMMAND_DIALOG_H
#define RUVO_LAUNCHER_PERIPHERY_ADD_COMMAND_DIALOG_H

#include <windows.h>

#include <string>

#include "command_db/command.h"
#include "launcher/core/periphery/command_proposal.h"
#include "winui/dialog.h"
#include "winui/dialog_resize.h"

// Where a registered command goes: the launcher's database.
class AddCommandSink {
 public:
  // The command as the user left the four fields; nothing is checked (an
  // empty or repeated keyword is added as it is).
  virtual void addCommand(const Command& command) = 0;
  // Called right after addCommand, whatever autoSave_Enable_AddCommand
  // says; reports its own failures. The database then has a command more
  // at some index: rows holding command indices must be filled anew.
  virtual void saveAfterAdd() = 0;

 protected:
  ~AddCommandSink() = default;
};

// Reads the version resource of a file with the system's version functions;
// any failure reads as no resource.
VersionReader systemVersionReader();

class AddCommandDialog : public winui::Dialog {
 public:
  explicit AddCommandDialog(std::u16string path, VersionReader readVersion = systemVersionReader());
  ~AddCommandDialog() override;

  // Modal; true for OK, and command() then holds the four fields.
  bool run(HINSTANCE instance, HWND owner);
  const Command& command() const { return command_; }

 protected:
  bool onInit() override;
  bool onCommand(int id, int code, HWND control) override;
  bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void onOk();
  void onMinMaxInfo(MINMAXINFO& info) const;
  void centreOnOwner();

  std::u16string path_;
  VersionReader readVersion_;
  Command command_;
  winui::DialogResize resize_;
};

// The whole registration: the dialog for path, then on OK the command into
// sink and the save. True when a command was added.
bool addCommandForPath(HINSTANCE instance, HWND owner, const std::u16string& path,
                       AddCommandSink& sink, VersionReader readVersion = systemVersionReader());

#endif
