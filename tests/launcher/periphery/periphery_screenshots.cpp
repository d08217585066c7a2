// Pictures of the add-command dialog and the settings sheet's three pages,
// as they look, for review: periphery_screenshots FOLDER writes
// add_command.bmp, settings_keys.bmp, settings_search.bmp and
// settings_misc.bmp there. Not a test; run by hand under Wine and Xvfb.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <string>

#include "launcher/periphery/add_command_dialog.h"
#include "launcher/periphery/settings_sheet.h"
#include "tests/launcher/periphery/modal_script.h"

namespace {

std::wstring folder;

// The window as it is on the screen, into a 24-bit bitmap file.
void capture(HWND window, const wchar_t* name) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  test_support::pumpMessages(300);
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  SelectObject(memory, old);
  const DWORD stride = ((width * 3 + 3) / 4) * 4;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
  file.bfSize = file.bfOffBits + stride * height;
  HANDLE out = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(out, &file, sizeof(file), &written, nullptr);
  WriteFile(out, &info.bmiHeader, sizeof(info.bmiHeader), &written, nullptr);
  WriteFile(out, bits, stride * height, &written, nullptr);
  CloseHandle(out);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

struct NoSink : AddCommandSink {
  void addCommand(const Command&) override {}
  void saveAfterAdd() override {}
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 1;
  folder = argv[1];
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HWND owner = test_support::createTestWindow(L"Ruvo", 300, 200, 400, 300);

  {
    HWND dialog = nullptr;
    test_support::ModalScript script({
        [&] { return (dialog = test_support::findDialog(u"コマンドの登録")) != nullptr; },
        [&] {
          capture(dialog, L"add_command.bmp");
          PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
          return true;
        },
    });
    NoSink sink;
    addCommandForPath(instance, owner, VERSIONED_EXE, sink);
  }
  {
    AppSetting setting;
    SettingsSheetActions actions;
    HWND sheet = nullptr;
    test_support::ModalScript script({
        [&] { return (sheet = test_support::findDialog(u"設定")) != nullptr; },
        [&] {
          capture(sheet, L"settings_keys.bmp");
          SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
          capture(sheet, L"settings_search.bmp");
          SendMessageW(sheet, PSM_SETCURSEL, 2, 0);
          capture(sheet, L"settings_misc.bmp");
          PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
          return true;
        },
    });
    openSettingsSheet(instance, owner, setting, actions);
  }
  DestroyWindow(owner);
  OleUninitialize();
  return 0;
}
