// A top-level or child window of a class of its own (not a dialog). One
// static window procedure binds the object at WM_NCCREATE and forwards every
// later message to onMessage(); nothing the handlers throw reaches the
// system.
#ifndef WINUI_WINDOW_H
#define WINUI_WINDOW_H

#include <windows.h>

namespace winui {

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  // A derived class whose window may still exist must call destroy() in its
  // own destructor (see Dialog).
  virtual ~Window();

  // Registers the class (once per process; later calls reuse it) with the
  // arrow cursor and no background brush, then creates the window. Null
  // when it cannot be created.
  HWND create(HINSTANCE instance, const wchar_t* className, const wchar_t* title, DWORD style,
              DWORD exStyle, int x, int y, int width, int height, HWND parent, HMENU menu,
              HICON icon = nullptr);
  void destroy();

  HWND hwnd() const { return hwnd_; }

 protected:
  // True when handled (result is the answer); unhandled messages go to
  // DefWindowProcW.
  virtual bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
  // Called for a handler that threw; the message then takes its default
  // course.
  virtual void onHandlerException() noexcept {}

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
};

}  // namespace winui

#endif
