// A running Ruvo.exe seen from outside: started from an install folder,
// found by its process, driven and read through window messages. Used by the
// end-to-end tests and the start-up benchmark, which see the launcher only as
// a user's tools would.
#ifndef RUVO_TESTS_LAUNCHER_RUVO_PROCESS_H
#define RUVO_TESTS_LAUNCHER_RUVO_PROCESS_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/wait_until.h"

namespace e2e {

using test_support::waitUntil;

// The Windows user name, the last part of the launcher's user data folder.
std::wstring userName();

class RuvoProcess {
 public:
  RuvoProcess() = default;
  // Ends a process the test left running.
  ~RuvoProcess();
  RuvoProcess(const RuvoProcess&) = delete;
  RuvoProcess& operator=(const RuvoProcess&) = delete;

  // Starts exe (a native path) with folder as its current folder, shown as
  // a shortcut with that show command would start it (SW_SHOWDEFAULT: as
  // the system likes).
  bool start(const std::wstring& exe, const std::wstring& folder, WORD show = SW_SHOWDEFAULT);
  // Waits for the launcher window (the dialog with the result list) of this
  // process; fills window(), edit() and list().
  bool waitForWindow(DWORD timeoutMs);
  // A top-level dialog of this process with this caption that is not the
  // launcher window (a message box); nullptr when there is none.
  HWND findBox(const std::wstring& caption) const;
  HWND waitForBox(const std::wstring& caption, DWORD timeoutMs) const;
  // The text of a message box.
  static std::wstring boxText(HWND box);
  // Presses the box's OK (or the given) button.
  static void closeBox(HWND box, int button = IDOK);

  // Sets the edit text; returns after the launcher has handled the change.
  void type(const std::wstring& text) const;
  // A key as the message loop sees it: posted to the edit box.
  void postKey(UINT virtualKey) const;
  void command(WORD id) const;
  std::wstring caption() const;
  bool visible() const { return IsWindowVisible(window_) != FALSE; }

  std::vector<std::wstring> rows() const;
  int selectedRow() const;
  RECT windowRect() const;
  RECT listClientRect() const;

  // Exit command, then waits for the process to end; false when it did not.
  bool exit(DWORD timeoutMs);
  bool waitForExit(DWORD timeoutMs);
  DWORD exitCode() const;
  bool running() const;
  DWORD id() const { return info_.dwProcessId; }
  HANDLE handle() const { return info_.hProcess; }

  HWND window() const { return window_; }
  HWND edit() const { return edit_; }
  HWND list() const { return list_; }

 private:
  std::vector<HWND> topLevelWindows() const;

  PROCESS_INFORMATION info_{};
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
  HWND list_ = nullptr;
};

}  // namespace e2e

#endif
