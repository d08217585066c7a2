// The keyword manager's main window in another process (started by the
// launcher), found and driven from outside as a user's tools would: its
// list through messages (the texts through the other process's memory),
// its edit fields through their window texts.
#ifndef RUVO_TESTS_LAUNCHER_KEYWORD_MANAGER_REMOTE_H
#define RUVO_TESTS_LAUNCHER_KEYWORD_MANAGER_REMOTE_H

#include <windows.h>

#include <string>

namespace e2e {

class KeywordManagerRemote {
 public:
  ~KeywordManagerRemote();

  // A visible keyword manager frame of a process other than `except`.
  bool find(DWORD except);
  DWORD processId() const { return processId_; }
  HWND frame() const { return frame_; }
  HWND list() const { return list_; }

  int rowCount() const;
  int selectedRow() const;
  // The text of one cell, read through the other process's memory.
  std::wstring cell(int row, int column) const;
  // Home on the list, as a key press: the first row becomes the only
  // selected one.
  void selectFirstRow() const;
  // Down on the list: the selection moves on, which writes the edits back.
  void selectNextRow() const;
  // The command view's edit field with this id (1002 keyword, 1004 path).
  std::wstring editText(int id) const;
  void setEditText(int id, const std::wstring& text) const;
  // The window's close request.
  void close() const;
  // Waits for the process to end; false on time-out.
  bool waitForExit(DWORD timeoutMs) const;

 private:
  void postKey(UINT key) const;

  DWORD processId_ = 0;
  HANDLE process_ = nullptr;
  HWND frame_ = nullptr;
  HWND view_ = nullptr;
  HWND list_ = nullptr;
};

}  // namespace e2e

#endif
