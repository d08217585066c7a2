#include "launcher/periphery/drag_source.h"

#include <commctrl.h>

#include "launcher/periphery/drag_data.h"

namespace {

// The messages the detection takes: WM_MOUSEMOVE to WM_XBUTTONDBLCLK, and
// WM_KEYDOWN to 0x108 (the key messages before WM_UNICHAR).
constexpr UINT kLastMouseMessage = WM_XBUTTONDBLCLK;
constexpr UINT kLastKeyMessage = 0x108;

bool isPointerMessage(UINT message) {
  return message >= WM_MOUSEFIRST && message <= kLastMouseMessage;
}

bool endsDetection(const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
      return msg.wParam == VK_ESCAPE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      return true;
    default:
      return false;
  }
}

// The pointer of a message in screen coordinates. Mouse messages carry it
// in client coordinates of their window (the wheel in screen coordinates);
// key messages carry none, and the cursor's position when the message was
// queued stands in for it.
POINT pointerOf(const MSG& msg) {
  if (!isPointerMessage(msg.message)) return msg.pt;
  POINT point{static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam))};
  if (msg.message != WM_MOUSEWHEEL && msg.hwnd != nullptr) ClientToScreen(msg.hwnd, &point);
  return point;
}

}  // namespace

void DragSource::prepare(const RECT& startRectangle) {
  started_ = false;
  start_ = startRectangle;
  dragButtons_ = MK_LBUTTON;
  cancelButtons_ = MK_RBUTTON;
}

void DragSource::detect(HWND window) {
  started_ = false;
  if ((GetKeyState(VK_LBUTTON) & 0x8000) != 0) {
    dragButtons_ = MK_LBUTTON;
    cancelButtons_ = MK_RBUTTON;
  }
  SetCapture(window);
  while (!started_ && GetCapture() == window) {
    MSG msg{};
    if (!PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, kLastMouseMessage, PM_REMOVE) &&
        !PeekMessageW(&msg, nullptr, WM_KEYFIRST, kLastKeyMessage, PM_REMOVE)) {
      // Peeking delivered any sent message, the loss of the capture among
      // them: look again before sleeping.
      if (GetCapture() != window) break;
      // Nothing waiting: sleep until new input arrives (or a message is
      // sent to us) instead of spinning.
      MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE,
                                  QS_MOUSE | QS_KEY | QS_POSTMESSAGE | QS_SENDMESSAGE, 0);
      continue;
    }
    if (endsDetection(msg)) break;
    if (!PtInRect(&start_, pointerOf(msg))) started_ = true;
  }
  if (GetCapture() == window) ReleaseCapture();
}

HRESULT STDMETHODCALLTYPE DragSource::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
    *object = static_cast<IDropSource*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE DragSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  if (escapePressed || (keyState & cancelButtons_) != 0) {
    started_ = false;
    return DRAGDROP_S_CANCEL;
  }
  if ((keyState & dragButtons_) != 0) return S_OK;
  return started_ ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
}

HRESULT STDMETHODCALLTYPE DragSource::GiveFeedback(DWORD) {
  return started_ ? DRAGDROP_S_USEDEFAULTCURSORS : S_OK;
}

DWORD dragRowOut(HWND window, HWND list, POINT pressPoint,
                 const std::function<std::optional<std::u16string>(int row)>& rowPathAt,
                 DragSource& source, bool& dragOut) {
  LVHITTESTINFO hit{};
  hit.pt = pressPoint;
  const int row = ListView_HitTest(list, &hit);
  if (row < 0 || (hit.flags & LVHT_ONITEM) == 0) return DROPEFFECT_NONE;
  std::optional<std::u16string> path;
  try {
    path = rowPathAt(row);
  } catch (...) {
    return DROPEFFECT_NONE;
  }
  if (!path) return DROPEFFECT_NONE;
  DragData* data = makeDragData(*path);
  if (data == nullptr) return DROPEFFECT_NONE;

  dragOut = true;
  RECT client{};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  source.prepare(client);
  source.detect(window);
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result = DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
  data->Release();
  dragOut = false;
  return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}
