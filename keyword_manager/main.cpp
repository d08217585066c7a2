// Process entry of RuvoKeyEdit.exe.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <clocale>
#include <memory>
#include <string>

#include "filters/host/filters_initalizer.h"
#include "keyword_manager/core/main_form_info.h"
#include "keyword_manager/core/manager_settings_file.h"
#include "keyword_manager/manager_window.h"
#include "utility/exception.h"
#include "utility/system/dynamic_library.h"
#include "utility/system/user_data_folder.h"
#include "winui/text.h"

namespace {

// The settings file of this user; without a user data folder to find it
// in (the user name cannot be read), the defaults serve and nothing is
// written.
std::unique_ptr<SettingsStore> settingsStore() {
  try {
    return std::make_unique<ManagerSettingsFile>(
        tansy::userDataFolder(), [](const std::u16string& text) {
          // Before the main window exists: a box of its own.
          MessageBoxW(nullptr, winui::wide(text), L"エラー", MB_OK);
        });
  } catch (const tansy::Exception&) {
    return std::make_unique<SettingsStore>();
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
  // Case-insensitive comparison, lower-casing and the multibyte conversions
  // depend on the C runtime's locale.
  std::setlocale(LC_ALL, "japanese");
  // Before any library is loaded: a library planted in the current folder
  // must never stand in for a filter's dependency.
  tansy::dynamic_library::restrictSearchPath();
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_LISTVIEW_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);

  int code = 0;
  try {
    const std::unique_ptr<SettingsStore> settings = settingsStore();
    const std::u16string line = commandLine != nullptr
                                    ? std::u16string(reinterpret_cast<const char16_t*>(commandLine))
                                    : std::u16string();
    code = runKeywordManager(instance, showCommand, line,
                             db_filter::FiltersInitalizer::programFolder(), *settings);
  } catch (...) {
    // Nothing may unwind out of the entry point; the window reports what it
    // can itself.
    code = 0;
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return code;
}
