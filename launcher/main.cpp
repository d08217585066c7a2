// Process entry of Ruvo.exe.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <clocale>
#include <memory>

#include "launcher/launcher_app.h"
#include "launcher/ruvo_backend.h"
#include "launcher/single_instance.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  // Nothing of the launcher's own code depends on the C runtime's locale any
  // more (case mapping, classification and the code page are the project's
  // own tables), but the C runtime's multibyte functions, which the system
  // and the shell extensions loaded into the process may use, follow it: the
  // launcher runs under the Japanese locale as every program of the system
  // does.
  std::setlocale(LC_ALL, "japanese");
  SingleInstance instanceGuard;
  if (!instanceGuard.first()) {
    // The first launcher may still be starting (its files loading).
    instanceGuard.showOther(10000);
    return 0;
  }
  // Drag and drop needs OLE on this thread.
  const HRESULT ole = OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);

  int code = 0;
  try {
    code = runLauncher(instance, showCommand, std::make_unique<RuvoBackend>(),
                       [&instanceGuard](HWND window) { instanceGuard.publish(window); });
  } catch (...) {
    // Nothing may unwind out of the entry point; the handlers below it
    // report what they can.
    code = 0;
  }
  if (SUCCEEDED(ole)) OleUninitialize();
  return code;
}
