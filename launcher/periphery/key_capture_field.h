// The key-capture field of the key page: an edit control, subclassed, that
// records the key combination pressed in it instead of taking text.
//
// While it captures, it runs a nested message loop on its thread in which
// the key messages addressed to it (down, up, system down, system up) come
// straight to it: no dialog navigation and no character translation, so
// Tab, Enter, Escape and Alt combinations are recorded rather than acted
// on. Every other message is translated and dispatched as usual.
//
// Window thread only. The owner (the page) is told of a new combination by
// the edit control's EN_CHANGE, which setting the text sends.
#ifndef RUVO_LAUNCHER_PERIPHERY_KEY_CAPTURE_FIELD_H
#define RUVO_LAUNCHER_PERIPHERY_KEY_CAPTURE_FIELD_H

#include <windows.h>

#include <functional>
#include <utility>

#include "launcher/core/periphery/key_capture_state.h"
#include "winui/subclass.h"

class KeyCaptureField : public winui::AltMessageHandler {
 public:
  KeyCaptureField();
  ~KeyCaptureField();
  KeyCaptureField(const KeyCaptureField&) = delete;
  KeyCaptureField& operator=(const KeyCaptureField&) = delete;

  // Subclasses the edit control; the field detaches itself when the control
  // is destroyed.
  bool attach(HWND edit);
  HWND hwnd() const { return subclass_.hwnd(); }

  const KeyStroke& stroke() const { return state_.stroke(); }
  // Holds stroke and shows its key text (the owner gets EN_CHANGE).
  void setStroke(const KeyStroke& stroke);
  // No combination and no text.
  void clear();
  bool capturing() const { return state_.capturing(); }
  // Asked after every message of a capture's loop; false ends the capture.
  // The loop runs above the modal loop of the dialog the field lives in,
  // which cannot end while the capture runs: a dialog closed without the
  // focus leaving the field (its close button, a button pressed by a
  // message) must end the capture this way.
  void setStillWanted(std::function<bool()> stillWanted) { stillWanted_ = std::move(stillWanted); }

 private:
  bool onAltMessage(int mapId, HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                    LRESULT& result) override;
  void postStart();
  void runCapture();
  void onKey(UINT message, WPARAM key);

  KeyCaptureState state_;
  winui::ControlSubclass subclass_;
  std::function<bool()> stillWanted_;
  bool startPosted_ = false;
  bool looping_ = false;
};

#endif
