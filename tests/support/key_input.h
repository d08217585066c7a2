// Keys as a user presses them, for the window tests: keys typed through the
// system's input, modifiers held in the
// thread's keyboard state while the guard lives (what GetKeyState reads),
// and a key-down handed to the message loop as GetMessage would hand it
// over: its filters first, then translated and dispatched.
#ifndef TESTS_SUPPORT_KEY_INPUT_H
#define TESTS_SUPPORT_KEY_INPUT_H

#include <windows.h>

#include <initializer_list>
#include <vector>

#include "winui/message_loop.h"

namespace test_support {

class HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    for (int key : keys) state[key] = 0x80;
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE saved_[256];
};

// A key combination through the system's input, as a keyboard would type
// it: every key down in order, then up in the reverse order.
inline void pressKeys(const std::vector<WORD>& keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    inputs.push_back(input);
  }
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = *key;
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

inline void pressKey(winui::MessageLoop& loop, HWND target, WPARAM key) {
  MSG msg{};
  msg.hwnd = target;
  msg.message = WM_KEYDOWN;
  msg.wParam = key;
  msg.lParam = 1;  // a repeat count of one
  loop.dispatch(msg);
}

}  // namespace test_support

#endif
