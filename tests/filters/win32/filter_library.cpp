#include "tests/filters/filter_library.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace {

template <class F>
F bind(HMODULE module, const char* name) {
  FARPROC symbol = GetProcAddress(module, name);
  if (!symbol) throw std::runtime_error(std::string("missing export ") + name);
  return reinterpret_cast<F>(reinterpret_cast<void*>(symbol));
}

std::wstring widen(const std::string& path) {
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), n);
  return wide;
}

}  // namespace

FilterLibrary::FilterLibrary(const std::string& path) {
  HMODULE module = LoadLibraryW(widen(path).c_str());
  if (!module)
    throw std::runtime_error("cannot load " + path + ", error " + std::to_string(GetLastError()));
  handle_ = module;
  try {
    getInterfaceCount = bind<GetInterfaceCountFunction>(module, "GetInterfaceCount");
    getFilterInfo = bind<GetFilterInfoFunction>(module, "GetFilterInfo");
    convert = bind<ConvertFunction>(module, "Convert");
    getLastConvertMessage = reinterpret_cast<GetLastConvertMessageFunction>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetLastConvertMessage")));
  } catch (...) {
    FreeLibrary(module);
    throw;
  }
}

FilterLibrary::~FilterLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }
