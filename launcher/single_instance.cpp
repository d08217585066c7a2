#include "launcher/single_instance.h"

#include <string>

#include "launcher/launcher_window.h"

namespace {

// "Local\" is the session's namespace; the user's name keeps a second
// account of the same session (run as) apart.
std::wstring objectName(const wchar_t* kind) {
  wchar_t user[257] = {};
  DWORD size = 257;
  std::wstring name = std::wstring(L"Local\\Ruvo.Launcher.") + kind;
  if (GetUserNameW(user, &size)) name += user;
  return name;
}

}  // namespace

SingleInstance::SingleInstance() {
  mutex_ = CreateMutexW(nullptr, FALSE, objectName(L"").c_str());
  first_ = !(mutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS);
  // Both starts open the same block; the first one writes it once its window
  // exists. A window handle is a 32-bit value in 32- and 64-bit processes
  // alike, so the two builds can meet here.
  mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG),
                                objectName(L"Window.").c_str());
  if (mapping_ != nullptr) {
    void* view = MapViewOfFile(mapping_, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(LONG));
    window_ = static_cast<volatile LONG*>(view);
  }
}

SingleInstance::~SingleInstance() {
  if (window_ != nullptr) {
    if (first_) InterlockedExchange(window_, 0);
    UnmapViewOfFile(const_cast<LONG*>(window_));
  }
  if (mapping_ != nullptr) CloseHandle(mapping_);
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

void SingleInstance::publish(HWND window) {
  if (!first_ || window_ == nullptr) return;
  InterlockedExchange(window_, HandleToLong(window));
}

HWND SingleInstance::published() const {
  if (window_ == nullptr) return nullptr;
  return static_cast<HWND>(LongToHandle(InterlockedCompareExchange(window_, 0, 0)));
}

bool SingleInstance::showOther(DWORD timeoutMs) const {
  const UINT request = RegisterWindowMessageW(LauncherWindow::kShowRequestName);
  if (request == 0) return false;
  const DWORD start = GetTickCount();
  HWND other = published();
  while (other == nullptr || !IsWindow(other)) {
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(20);
    other = published();
  }
  // This start came from the user and may bring a window to the front; the
  // first launcher may do so on its behalf.
  DWORD process = 0;
  GetWindowThreadProcessId(other, &process);
  if (process != 0) AllowSetForegroundWindow(process);
  return PostMessageW(other, request, 0, 0) != FALSE;
}
