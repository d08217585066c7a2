#include "utility/system/dynamic_library.h"

#include <windows.h>

#include "utility/file/path.h"

namespace tansy {
namespace dynamic_library {

Handle load(const std::u16string& path) {
  const std::u16string native = backslashPath(path);
  return LoadLibraryExW(reinterpret_cast<const wchar_t*>(native.c_str()), nullptr,
                        LOAD_WITH_ALTERED_SEARCH_PATH);
}

void* symbol(Handle library, const char* name) {
  if (library == nullptr) return nullptr;
  // A FARPROC is a function pointer; the caller casts it to the export's own
  // type.
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void unload(Handle library) {
  if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

void restrictSearchPath() {
  // SetDefaultDllDirectories exists from Windows 8 on (and with an update on
  // Windows 7), so it is looked up rather than imported.
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefault != nullptr) setDefault(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  // The altered search order of LOAD_WITH_ALTERED_SEARCH_PATH still ends in
  // the current folder; an empty DLL directory takes it out of both orders.
  SetDllDirectoryW(L"");
}

std::u16string_view fileExtension() { return u"dll"; }

}  // namespace dynamic_library
}  // namespace tansy
