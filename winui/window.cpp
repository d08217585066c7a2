#include "winui/window.h"

namespace winui {

Window::~Window() {
  if (hwnd_ != nullptr) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    DestroyWindow(hwnd);
  }
}

HWND Window::create(HINSTANCE instance, const wchar_t* className, const wchar_t* title, DWORD style,
                    DWORD exStyle, int x, int y, int width, int height, HWND parent, HMENU menu,
                    HICON icon) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  if (!GetClassInfoExW(instance, className, &windowClass)) {
    windowClass = WNDCLASSEXW{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = icon;
    windowClass.hIconSm = icon;
    windowClass.lpszClassName = className;
    if (!RegisterClassExW(&windowClass)) return nullptr;
  }
  HWND hwnd = CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menu,
                              instance, this);
  return hwnd != nullptr && IsWindow(hwnd) ? hwnd : nullptr;
}

void Window::destroy() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

LRESULT CALLBACK Window::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  // Messages before WM_NCCREATE and after the object was detached.
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  const LRESULT answer = self->handle(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
  }
  return answer;
}

LRESULT Window::handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  bool handled = false;
  // The system's frames below us cannot unwind a C++ exception.
  try {
    handled = onMessage(message, wParam, lParam, result);
  } catch (...) {
    handled = false;
    onHandlerException();
  }
  return handled ? result : DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace winui
