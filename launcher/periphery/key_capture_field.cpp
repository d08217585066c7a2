#include "launcher/periphery/key_capture_field.h"

#include "launcher/core/periphery/key_text.h"
#include "winui/text.h"

namespace {

// Posted to the field itself: the capture's loop starts once the message
// that began it (the focus, the click) has been handled, so that whoever
// set the focus gets on with its own work first.
constexpr UINT kStartCapture = WM_APP + 0x2A0;

bool keyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

KeyStroke currentModifiers() {
  KeyStroke stroke;
  stroke.modCtrl = keyDown(VK_CONTROL);
  stroke.modAlt = keyDown(VK_MENU);
  stroke.modShift = keyDown(VK_SHIFT);
  stroke.modWin = keyDown(VK_LWIN) || keyDown(VK_RWIN);
  return stroke;
}

bool anyModifierDown() {
  const KeyStroke held = currentModifiers();
  return held.modCtrl || held.modAlt || held.modShift || held.modWin;
}

bool isKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
         message == WM_SYSKEYUP;
}

}  // namespace

KeyCaptureField::KeyCaptureField() : subclass_(*this, 1) {}

KeyCaptureField::~KeyCaptureField() { subclass_.detach(); }

bool KeyCaptureField::attach(HWND edit) { return subclass_.attach(edit); }

void KeyCaptureField::setStroke(const KeyStroke& stroke) {
  state_.setStroke(stroke);
  if (hwnd() != nullptr) SetWindowTextW(hwnd(), winui::wide(keyText(stroke)));
}

void KeyCaptureField::clear() {
  state_.setStroke(KeyStroke());
  if (hwnd() != nullptr) SetWindowTextW(hwnd(), L"");
}

void KeyCaptureField::postStart() {
  if (startPosted_ || looping_) return;
  startPosted_ = PostMessageW(hwnd(), kStartCapture, 0, 0) != FALSE;
  if (!startPosted_) state_.end();
}

bool KeyCaptureField::onAltMessage(int, HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                   LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_SETFOCUS:
      result = subclass_.callDefault(message, wParam, lParam);
      if (state_.focusGained()) postStart();
      return true;
    case WM_KILLFOCUS:
      state_.end();
      return false;
    case WM_DESTROY:
      state_.end();
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The edit's own handling would start selecting text with the mouse.
      if (GetFocus() != control) SetFocus(control);
      if (state_.clicked()) postStart();
      return true;
    case kStartCapture:
      startPosted_ = false;
      if (state_.capturing() && GetFocus() == control) {
        runCapture();
      } else {
        state_.end();
      }
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Focused after a capture that ended with the release of the keys: a
      // new combination is recorded as if the focus had just arrived. The
      // keys the dialog navigates with never get here.
      if (state_.focusGained()) {
        // The translation of this key is already queued; a character would
        // reach the sheet as a mnemonic.
        MSG translated{};
        while (PeekMessageW(&translated, control, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE)) {}
        onKey(message, wParam);
        postStart();
      }
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return true;
    // Nothing is typed, pasted, cut or deleted into the field: its text is
    // always the key text of its combination.
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case WM_CONTEXTMENU:
      return true;
    default:
      return false;
  }
}

void KeyCaptureField::runCapture() {
  HWND field = hwnd();
  looping_ = true;
  while (state_.capturing()) {
    MSG msg{};
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The quit message belongs to the loop below this one.
      PostQuitMessage(static_cast<int>(msg.wParam));
      state_.end();
      break;
    }
    if (got < 0) {
      state_.end();
      break;
    }
    if (msg.hwnd == field && isKeyMessage(msg.message)) {
      onKey(msg.message, msg.wParam);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if (!IsWindow(field) || (stillWanted_ && !stillWanted_())) state_.end();
  }
  looping_ = false;
}

void KeyCaptureField::onKey(UINT message, WPARAM key) {
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    KeyStroke pressed = currentModifiers();
    pressed.keyCode = static_cast<std::uint32_t>(key);
    if (state_.keyDown(pressed)) SetWindowTextW(hwnd(), winui::wide(keyText(state_.stroke())));
  } else {
    state_.keyUp(anyModifierDown());
  }
}
