#include "launcher/single_instance.h"

#include <string>

SingleInstance::SingleInstance() {
  // "Local\" is the session's namespace; the user's name keeps a second
  // account of the same session (run as) apart.
  wchar_t user[257] = {};
  DWORD size = 257;
  std::wstring name = L"Local\\Ruvo.Launcher.";
  if (GetUserNameW(user, &size)) name += user;
  mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
  first_ = !(mutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS);
}

SingleInstance::~SingleInstance() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

void SingleInstance::showOther() {
  HWND other = FindWindowW(L"#32770", L"Ruvo");
  if (other == nullptr || !IsWindowEnabled(other)) return;
  ShowWindow(other, SW_SHOW);
  SetForegroundWindow(other);
}
