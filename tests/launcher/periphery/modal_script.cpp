#include "tests/launcher/periphery/modal_script.h"

#include <map>

#include "winui/text.h"

namespace test_support {
namespace {

// Thread timers carry no data of their own: the scripts by timer id.
std::map<UINT_PTR, ModalScript*>& scripts() {
  static std::map<UINT_PTR, ModalScript*> all;
  return all;
}

struct DialogSearch {
  std::u16string caption;
  HWND found = nullptr;
};

BOOL CALLBACK matchDialog(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<DialogSearch*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (process == GetCurrentProcessId() && std::wstring(name) == L"#32770" &&
      IsWindowVisible(window) && textOf(window) == search->caption) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK frontDialog(HWND window, LPARAM data) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(data) = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

ModalScript::ModalScript(std::vector<Step> steps, UINT timeoutMs)
    : steps_(std::move(steps)), deadline_(GetTickCount() + timeoutMs) {
  timer_ = SetTimer(nullptr, 0, 15, tick);
  scripts()[timer_] = this;
}

ModalScript::~ModalScript() {
  KillTimer(nullptr, timer_);
  scripts().erase(timer_);
}

void CALLBACK ModalScript::tick(HWND, UINT, UINT_PTR id, DWORD) {
  const auto found = scripts().find(id);
  if (found != scripts().end()) found->second->run();
}

void ModalScript::run() {
  // A step may itself run a modal loop, in which this timer fires again.
  if (running_ || done()) return;
  running_ = true;
  if (static_cast<LONG>(GetTickCount() - deadline_) > 0) {
    timedOut_ = true;
    next_ = steps_.size();
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), frontDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog != nullptr) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  } else if (steps_[next_]()) {
    ++next_;
  }
  running_ = false;
}

HWND findDialog(const std::u16string& caption) {
  DialogSearch search{caption};
  EnumWindows(matchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::u16string textOf(HWND window) { return winui::windowText(window); }

std::vector<std::u16string> comboItems(HWND combo) {
  std::vector<std::u16string> items;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    std::u16string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, u'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    items.push_back(text);
  }
  return items;
}

HWND createTestWindow(const wchar_t* title, int x, int y, int width, int height, DWORD exStyle) {
  static const ATOM windowClass = [] {
    WNDCLASSW description{};
    description.lpfnWndProc = DefWindowProcW;
    description.hInstance = GetModuleHandleW(nullptr);
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    description.lpszClassName = L"RuvoPeripheryTestWindow";
    return RegisterClassW(&description);
  }();
  return CreateWindowExW(exStyle, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(windowClass)),
                         title, WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

void pumpMessages(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  while (static_cast<LONG>(GetTickCount() - end) < 0) {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

}  // namespace test_support
