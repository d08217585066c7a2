#include "utility/system/dynamic_library.h"

#include "utility/exception.h"

namespace tansy {

DynamicLibrary::DynamicLibrary(const std::u16string& path) : handle_(dynamic_library::load(path)) {
  if (handle_ == nullptr) throw WinApiError(path);
}

DynamicLibrary::~DynamicLibrary() { dynamic_library::unload(handle_); }

}  // namespace tansy
