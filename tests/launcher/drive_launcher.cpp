// Drives a running Ruvo.exe from outside through window messages, for
// scripted runs and screenshots:
//   drive_launcher type <text>     sets the edit box's text (a text change)
//   drive_launcher command <id>    sends WM_COMMAND id (1: Enter, 57665: exit)
// Exit code 0 when the launcher window was found.
#include <windows.h>

#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  HWND window = nullptr;
  for (int attempt = 0; attempt < 100 && window == nullptr; ++attempt) {
    window = FindWindowW(L"#32770", L"Ruvo");
    if (window == nullptr) Sleep(100);
  }
  if (window == nullptr) return 1;
  const std::wstring verb = argv[1];
  if (verb == L"type") {
    SetDlgItemTextW(window, 1000, argv[2]);
  } else if (verb == L"command") {
    SendMessageW(window, WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(wcstoul(argv[2], nullptr, 10)), 0), 0);
  } else {
    return 2;
  }
  return 0;
}
