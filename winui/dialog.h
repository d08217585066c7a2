// A dialog from a resource template, modeless or modal. One static dialog
// procedure binds the object at WM_INITDIALOG and forwards every later
// message to onMessage(); nothing the handlers throw reaches the system.
#ifndef WINUI_DIALOG_H
#define WINUI_DIALOG_H

#include <windows.h>

namespace winui {

class Dialog {
 public:
  Dialog() = default;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;
  // A derived class whose window may still exist must call destroy() in its
  // own destructor: here its handlers are already gone, so the window is
  // only detached and then destroyed without them.
  virtual ~Dialog();

  // Modeless; null when the template cannot be loaded or WM_INITDIALOG
  // destroyed the window.
  HWND create(HINSTANCE instance, int templateId, HWND owner);
  // Modal; the value given to endModal(), or -1 when the dialog could not be
  // created.
  INT_PTR runModal(HINSTANCE instance, int templateId, HWND owner);
  void endModal(INT_PTR result);
  void destroy();

  HWND hwnd() const { return hwnd_; }
  HWND item(int id) const { return GetDlgItem(hwnd_, id); }

  // The dialog's keyboard handling (tab order, Enter as IDOK, Escape as
  // IDCANCEL); for the message filter of a modeless dialog.
  bool isDialogMessage(MSG& msg) { return hwnd_ != nullptr && IsDialogMessageW(hwnd_, &msg); }

 protected:
  // True when handled; result is then the message's answer (for
  // WM_INITDIALOG: true to let the system set the default focus). Unhandled
  // messages go to the dialog defaults.
  virtual bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
  // Called for a handler that threw; the message then takes its default
  // course.
  virtual void onHandlerException() noexcept {}

 private:
  static INT_PTR CALLBACK dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
  bool modal_ = false;
};

}  // namespace winui

#endif
