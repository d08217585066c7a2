#include "winui/subclass.h"

#include <commctrl.h>

namespace winui {

bool ControlSubclass::attach(HWND control) {
  detach();
  if (control == nullptr) return false;
  if (!SetWindowSubclass(control, procedure, reinterpret_cast<UINT_PTR>(this),
                         reinterpret_cast<DWORD_PTR>(this))) {
    return false;
  }
  hwnd_ = control;
  return true;
}

void ControlSubclass::detach() {
  if (hwnd_ == nullptr) return;
  RemoveWindowSubclass(hwnd_, procedure, reinterpret_cast<UINT_PTR>(this));
  hwnd_ = nullptr;
}

LRESULT ControlSubclass::callDefault(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefSubclassProc(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK ControlSubclass::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<ControlSubclass*>(data);
  if (message == WM_NCDESTROY) {
    // The last message of the control: the subclass goes with it, so no
    // later message can reach an owner that may be gone.
    RemoveWindowSubclass(hwnd, procedure, id);
    if (self->hwnd_ == hwnd) self->hwnd_ = nullptr;
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
  LRESULT result = 0;
  bool handled = false;
  try {
    handled = self->handler_.onAltMessage(self->mapId_, hwnd, message, wParam, lParam, result);
  } catch (...) {
    handled = false;
  }
  return handled ? result : DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace winui
