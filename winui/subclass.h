// Alternate message maps for child controls: a control subclassed through
// ControlSubclass sends its messages to the owner's onAltMessage() with the
// map id it was attached with, before the control's own procedure. The
// subclass removes itself at the control's WM_NCDESTROY.
#ifndef WINUI_SUBCLASS_H
#define WINUI_SUBCLASS_H

#include <windows.h>

namespace winui {

class AltMessageHandler {
 public:
  // True when handled (result is the answer); false lets the control
  // process the message normally.
  virtual bool onAltMessage(int mapId, HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result) = 0;

 protected:
  ~AltMessageHandler() = default;
};

class ControlSubclass {
 public:
  ControlSubclass(AltMessageHandler& handler, int mapId) : handler_(handler), mapId_(mapId) {}
  ~ControlSubclass() { detach(); }
  ControlSubclass(const ControlSubclass&) = delete;
  ControlSubclass& operator=(const ControlSubclass&) = delete;

  bool attach(HWND control);
  // Removes the subclass while the control still exists.
  void detach();

  HWND hwnd() const { return hwnd_; }
  // The control's own processing of a message, for handlers that want to
  // add to it rather than replace it.
  LRESULT callDefault(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR data);

  AltMessageHandler& handler_;
  int mapId_;
  HWND hwnd_ = nullptr;
};

}  // namespace winui

#endif
