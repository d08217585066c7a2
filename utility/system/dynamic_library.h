// Loading a shared library (a DLL on Windows, a shared object on POSIX) at
// run time and finding its exports by name: the keyword manager's filter
// libraries. One function per system call, implemented once for Win32 and
// once for POSIX; a function that fails returns null (or false) with the
// thread's last error (tansy::lastError()) set to the Win32 code of the
// failure.
#ifndef TANSY_UTILITY_SYSTEM_DYNAMIC_LIBRARY_H
#define TANSY_UTILITY_SYSTEM_DYNAMIC_LIBRARY_H

#include <string>
#include <string_view>

namespace tansy {
namespace dynamic_library {

// An HMODULE on Windows, a dlopen handle on POSIX.
using Handle = void*;

// Loads the library at an absolute "/"-separated path. Windows: the path is
// handed over with "\" separators to LoadLibraryExW with
// LOAD_WITH_ALTERED_SEARCH_PATH, so the library's own folder, not the
// program's or the current one, is searched for its dependencies.
Handle load(const std::u16string& path);
// The export of that name, or null.
void* symbol(Handle library, const char* name);
void unload(Handle library);

// Takes the current folder (and on Windows every folder that is not the
// program's, the system's or one added on purpose) out of the search for
// libraries and their dependencies, for the rest of the process. Called once
// at program start, before any library is loaded by name. POSIX: dlopen
// never searches the current folder; nothing to do.
void restrictSearchPath();

// The file-name extension of loadable libraries, lower case, without the
// dot: "dll" on Windows, "so" on POSIX.
std::u16string_view fileExtension();

}  // namespace dynamic_library

// One loaded library, unloaded with the object.
class DynamicLibrary {
 public:
  // Throws tansy::WinApiError with the path as detail when it cannot be
  // loaded.
  explicit DynamicLibrary(const std::u16string& path);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // The export of that name, or null.
  void* symbol(const char* name) const { return dynamic_library::symbol(handle_, name); }

 private:
  dynamic_library::Handle handle_;
};

}  // namespace tansy

#endif
