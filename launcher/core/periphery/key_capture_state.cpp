#include "launcher/core/periphery/key_capture_state.h"

namespace {

constexpr std::uint32_t kShift = 0x10;    // VK_SHIFT
constexpr std::uint32_t kControl = 0x11;  // VK_CONTROL

}  // namespace

bool KeyCaptureState::focusGained() {
  if (capturing_) return false;
  capturing_ = true;
  releaseEnds_ = true;
  keySeen_ = false;
  return true;
}

bool KeyCaptureState::clicked() {
  if (capturing_) {
    releaseEnds_ = false;
    return false;
  }
  capturing_ = true;
  releaseEnds_ = false;
  keySeen_ = false;
  return true;
}

bool KeyCaptureState::keyDown(const KeyStroke& pressed) {
  if (!capturing_ || pressed.keyCode == kShift) return false;
  keySeen_ = true;
  // Ctrl alone would show "Ctrl + Control"; the combination it begins
  // follows with the next key.
  if (pressed.keyCode == kControl) return false;
  stroke_ = pressed;
  return true;
}

bool KeyCaptureState::keyUp(bool modifiersDown) {
  if (!capturing_ || !releaseEnds_ || !keySeen_ || modifiersDown) return false;
  end();
  return true;
}

void KeyCaptureState::end() {
  capturing_ = false;
  releaseEnds_ = false;
  keySeen_ = false;
}
