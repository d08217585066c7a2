// Stands in for RuvoKeyEdit.exe in the hand-off tests: takes the database
// path and "/autosave" as the keyword manager does, records its command line
// beside the file, adds one command and saves the file back. When a file
// "<database>.stay" exists, it first shows a window of its own (caption
// "Keyword manager stand-in") and stays until that window is closed, as a
// user editing keywords would.
#include <windows.h>

#include <string>

#include "command_db/database_file_reader.h"
#include "command_db/database_file_writer.h"
#include "utility/file/path.h"
#include "utility/stream/file_stream.h"

namespace {

LRESULT CALLBACK standInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void stayUntilClosed() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = standInProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"KeywordManagerStandIn";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Keyword manager stand-in",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
  if (window == nullptr) return;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 || std::wstring(argv[2]) != L"/autosave") return 2;
  const std::u16string path = tansy::normalizePath(reinterpret_cast<const char16_t*>(argv[1]));
  const std::wstring stay = std::wstring(argv[1]) + L".stay";
  if (GetFileAttributesW(stay.c_str()) != INVALID_FILE_ATTRIBUTES) stayUntilClosed();
  try {
    {
      const std::u16string line = reinterpret_cast<const char16_t*>(GetCommandLineW());
      tansy::FileOutputStream out(path + u".args", tansy::file_disposition::createAlways, 0);
      out.write(line.data(), line.size() * sizeof(char16_t));
    }
    CommandDatabase db;
    {
      tansy::FileInputStream in(path, tansy::file_share::read);
      readDatabaseFile(in, db);
    }
    db.addCommand({u"edited", u"C:/edited/tool.exe", u"", u"added by the editor"});
    tansy::FileOutputStream out(path, tansy::file_disposition::createAlways, 0);
    writeDatabaseFile(db, out);
  } catch (...) {
    return 3;
  }
  // The keyword manager's exit code carries nothing.
  return 1;
}
