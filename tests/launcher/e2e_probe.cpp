// A harmless program for the end-to-end tests to run through the launcher:
// writes its command line and its current folder, one per line, to
// "probe.txt" beside itself (through a temporary file, so that a reader
// never sees half of it).
#include <windows.h>

#include <string>

int wmain() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder = self;
  folder.erase(folder.find_last_of(L'\\') + 1);
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  const std::wstring text = std::wstring(GetCommandLineW()) + L"\n" + current + L"\n";

  const std::wstring temporary = folder + L"probe.tmp";
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written,
            nullptr);
  CloseHandle(file);
  return MoveFileExW(temporary.c_str(), (folder + L"probe.txt").c_str(), MOVEFILE_REPLACE_EXISTING)
             ? 0
             : 1;
}
