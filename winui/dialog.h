// A dialog from a resource template, modeless or modal, or a property page
// (winui/property_page.h). One static dialog procedure binds the object at
// WM_INITDIALOG and hands every later message to the object: the messages
// every dialog handles to onInit(), onCommand() and onNotify(), with what
// they carry, and everything else (and what those leave unhandled) to
// onMessage(). Nothing the handlers throw reaches the system.
#ifndef WINUI_DIALOG_H
#define WINUI_DIALOG_H

#include <windows.h>

namespace winui {

class DialogResize;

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
  // WM_INITDIALOG. True lets the system set the default focus; false means
  // the handler set it.
  virtual bool onInit() { return true; }
  // WM_COMMAND from a control, a menu or an accelerator (control null): true
  // when handled.
  virtual bool onCommand(int id, int code, HWND control) { return false; }
  // WM_NOTIFY: true when handled, result then the notification's answer.
  virtual bool onNotify(const NMHDR& header, LRESULT& result) { return false; }
  // Any other message, and one the handlers above left unhandled: true when
  // handled, result then its answer. Unhandled messages go to the dialog
  // defaults.
  virtual bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return false;
  }
  // Called for a handler that threw; the message then takes its default
  // course.
  virtual void onHandlerException() noexcept {}

  // A dialog whose controls follow its size: from now on the resize helper
  // gets WM_SIZE and WM_GETMINMAXINFO before the handlers (it never consumes
  // them). Call it from onInit() once the helper is initialised.
  void resizeWith(DialogResize& resize) { resize_ = &resize; }

  // The procedure of a property page: the object is bound at WM_INITDIALOG,
  // whose lParam is the page's description; its lParam, the object.
  static INT_PTR CALLBACK pageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static INT_PTR CALLBACK dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR dispatch(Dialog* self, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool handleAs(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  HWND hwnd_ = nullptr;
  bool modal_ = false;
  DialogResize* resize_ = nullptr;
};

}  // namespace winui

#endif
