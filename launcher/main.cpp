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
  // Lower-casing of keywords and the character classes of the search depend
  // on the C runtime's locale.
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
