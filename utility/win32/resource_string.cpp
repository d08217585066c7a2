#include "utility/system/resource_string.h"

#include <windows.h>

#include <vector>

namespace tansy {

std::u16string loadResourceString(std::uint32_t id) {
  const HINSTANCE module = GetModuleHandleW(nullptr);
  std::vector<wchar_t> buffer(256);
  for (;;) {
    const int size = static_cast<int>(buffer.size());
    const int length = LoadStringW(module, id, buffer.data(), size);
    if (length <= 0) return std::u16string();
    // LoadStringW copies at most size - 1 units and a NUL; a text that fills
    // that much may be longer.
    if (length < size - 1) {
      return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()),
                            static_cast<std::size_t>(length));
    }
    buffer.resize(buffer.size() + 256);
  }
}

}  // namespace tansy
