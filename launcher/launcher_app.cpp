#include "launcher/launcher_app.h"

#include <utility>

#include "launcher/launcher_window.h"
#include "launcher/resources/resource.h"
#include "winui/message_loop.h"

namespace {

bool isMinimising(int showCommand) {
  return showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED ||
         showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_FORCEMINIMIZE;
}

}  // namespace

HWND createHiddenOwner(HINSTANCE instance) {
  HWND owner = CreateWindowExW(0, L"Static", L"", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (owner != nullptr) {
    HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_RUVO));
    SendMessageW(owner, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  }
  return owner;
}

int runLauncher(HINSTANCE instance, int showCommand, std::unique_ptr<LauncherBackend> backend,
                const std::function<void(HWND)>& created) {
  winui::MessageLoop loop;
  LauncherWindow window(loop, instance, std::move(backend));
  HWND owner = createHiddenOwner(instance);
  if (!window.create(owner)) {
    if (owner != nullptr) DestroyWindow(owner);
    return 0;
  }
  if (created) created(window.hwnd());
  // A tray program is often started at log-on from a shortcut set to
  // "Minimized"; minimised, the launcher would be a caption stub with no
  // way back, so it starts shown normally. The first ShowWindow of a
  // process may take the starter's show command instead of the one given,
  // hence the check afterwards.
  ShowWindow(window.hwnd(), isMinimising(showCommand) ? SW_SHOWNORMAL : showCommand);
  if (IsIconic(window.hwnd())) ShowWindow(window.hwnd(), SW_RESTORE);
  SetFocus(window.edit());
  const int code = loop.run();
  if (owner != nullptr) DestroyWindow(owner);
  return code;
}
