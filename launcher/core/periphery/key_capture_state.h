// The rules of the key-capture field, apart from its window: when a capture
// starts and ends and which key presses it records. The field
// (launcher/periphery/key_capture_field.h) feeds it the focus, click and key events
// and runs its nested message loop while capturing() holds.
#ifndef RUVO_LAUNCHER_CORE_PERIPHERY_KEY_CAPTURE_STATE_H
#define RUVO_LAUNCHER_CORE_PERIPHERY_KEY_CAPTURE_STATE_H

#include <cstdint>

#include "launcher/core/settings/key_binding.h"

class KeyCaptureState {
 public:
  const KeyStroke& stroke() const { return stroke_; }
  void setStroke(const KeyStroke& stroke) { stroke_ = stroke; }

  bool capturing() const { return capturing_; }
  // Releasing every key ends this capture (it began with the focus).
  bool releaseEnds() const { return releaseEnds_; }

  // The focus arrived: a capture that releasing all keys ends, unless one
  // runs already. True when a capture began.
  bool focusGained();
  // A left click: a capture that only losing the focus ends; a running
  // release-ends capture becomes one. True when a capture began.
  bool clicked();
  // A key went down (also a system key); pressed holds the modifier state
  // read at that moment and the key's code. Shift alone is ignored; Ctrl
  // alone ends nothing and is not recorded; every other key is recorded.
  // True when the stroke changed hands (the field shows its text anew),
  // even if it is the same combination as before.
  bool keyDown(const KeyStroke& pressed);
  // A key went up; modifiersDown: any of Alt, Ctrl, Shift, Win still held.
  // True when this ended the capture.
  bool keyUp(bool modifiersDown);
  // Losing the focus, being destroyed, the quit message.
  void end();

 private:
  KeyStroke stroke_;
  bool capturing_ = false;
  bool releaseEnds_ = false;
  bool keySeen_ = false;
};

#endif
