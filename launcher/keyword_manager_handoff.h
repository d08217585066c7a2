// The keyword manager started for editing: the process, the wait for its end
// in the message loop's idle phase, and its window brought forward when the
// user asks for the launcher or the editor again while it runs.
#ifndef RUVO_LAUNCHER_KEYWORD_MANAGER_HANDOFF_H
#define RUVO_LAUNCHER_KEYWORD_MANAGER_HANDOFF_H

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "winui/idle_waiter.h"
#include "winui/message_loop.h"

class KeywordManagerHandOff {
 public:
  static constexpr std::u16string_view kProgramName = u"RuvoKeyEdit.exe";

  // ended runs on the loop's thread once the started process has ended.
  KeywordManagerHandOff(winui::MessageLoop& loop, std::function<void()> ended);

  // The database path in native form between double quotes, then
  // "/autosave": the keyword manager opens the file and saves it back when
  // it ends.
  static std::u16string argumentsFor(std::u16string_view databasePath);

  // Starts program for the database and waits for it. Throws the process
  // start's tansy::WinApiError; nothing is waited for then.
  void start(const std::u16string& program, const std::u16string& databasePath);
  bool running() const { return waiter_.waiting(); }
  // Stops waiting and lets go of the process.
  void release();
  // The editor's main window in front; false when none was found.
  bool bringToFront() const;

 private:
  void onEnded();

  winui::IdleWaiter waiter_;
  std::function<void()> ended_;
  DWORD processId_ = 0;
};

#endif
