#include "utility/system/executable_path.h"

#include <windows.h>

#include <vector>

#include "utility/exception.h"

namespace tansy {

std::u16string executablePath() {
  std::vector<wchar_t> buffer(256);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
    if (length == 0) throw WinApiError(u"実行ファイルのパスが取得できませんでした。");
    // A result that fills the buffer may have been cut off.
    if (length < size) {
      return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), length);
    }
    buffer.resize(buffer.size() + 256);
  }
}

}  // namespace tansy
