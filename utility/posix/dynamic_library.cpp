#include "utility/system/dynamic_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include "utility/last_error.h"
#include "utility/text/utf8.h"

namespace tansy {
namespace dynamic_library {

namespace {

// What LoadLibraryExW answers: ERROR_MOD_NOT_FOUND for a missing file,
// ERROR_BAD_EXE_FORMAT for a file that is no loadable library.
constexpr std::uint32_t moduleNotFound = 126;
constexpr std::uint32_t badExeFormat = 193;

}  // namespace

Handle load(const std::u16string& path) {
  const std::string native = utf16ToUtf8(path);
  Handle handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlopen reports by text only; what the Windows build would say is told
    // apart by looking at the file.
    struct stat info {};
    setLastError(stat(native.c_str(), &info) != 0 ? moduleNotFound : badExeFormat);
  }
  return handle;
}

void* symbol(Handle library, const char* name) {
  if (library == nullptr) return nullptr;
  return dlsym(library, name);
}

void unload(Handle library) {
  if (library != nullptr) dlclose(library);
}

void restrictSearchPath() {}

std::u16string_view fileExtension() { return u"so"; }

}  // namespace dynamic_library
}  // namespace tansy
