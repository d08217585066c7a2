#include "tests/filters/filter_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace {

template <class F>
F bind(void* handle, const char* name) {
  void* symbol = dlsym(handle, name);
  if (!symbol) throw std::runtime_error(std::string("missing export ") + name);
  return reinterpret_cast<F>(symbol);
}

}  // namespace

FilterLibrary::FilterLibrary(const std::string& path) {
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) throw std::runtime_error("cannot load " + path + ": " + dlerror());
  try {
    getInterfaceCount = bind<GetInterfaceCountFunction>(handle_, "GetInterfaceCount");
    getFilterInfo = bind<GetFilterInfoFunction>(handle_, "GetFilterInfo");
    convert = bind<ConvertFunction>(handle_, "Convert");
    getLastConvertMessage =
        reinterpret_cast<GetLastConvertMessageFunction>(dlsym(handle_, "GetLastConvertMessage"));
  } catch (...) {
    dlclose(handle_);
    throw;
  }
}

FilterLibrary::~FilterLibrary() { dlclose(handle_); }
