#include "launcher/keyword_manager_handoff.h"

#include <utility>

#include "launcher/foreground.h"
#include "utility/file/path.h"
#include "utility/system/process.h"

namespace {

struct WindowSearch {
  DWORD processId = 0;
  HWND found = nullptr;
};

BOOL CALLBACK findMainWindow(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != search->processId || !IsWindowVisible(hwnd) ||
      GetWindow(hwnd, GW_OWNER) != nullptr) {
    return TRUE;
  }
  search->found = hwnd;
  return FALSE;
}

}  // namespace

KeywordManagerHandOff::KeywordManagerHandOff(winui::MessageLoop& loop, std::function<void()> ended)
    : waiter_(loop, [this] { onEnded(); }), ended_(std::move(ended)) {}

std::u16string KeywordManagerHandOff::argumentsFor(std::u16string_view databasePath) {
  return u"\"" + tansy::backslashPath(databasePath) + u"\" /autosave";
}

void KeywordManagerHandOff::start(const std::u16string& program,
                                  const std::u16string& databasePath) {
  tansy::Process process(program, argumentsFor(databasePath));
  HANDLE handle = static_cast<HANDLE>(process.releaseHandle());
  processId_ = GetProcessId(handle);
  waiter_.start(handle);
}

void KeywordManagerHandOff::release() {
  waiter_.stop();
  processId_ = 0;
}

void KeywordManagerHandOff::onEnded() {
  release();
  if (ended_) ended_();
}

bool KeywordManagerHandOff::bringToFront() const {
  if (!running() || processId_ == 0) return false;
  WindowSearch search;
  search.processId = processId_;
  EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return false;
  if (IsIconic(search.found)) ShowWindow(search.found, SW_RESTORE);
  bringWindowToFront(search.found);
  return true;
}
