#include "utility/system/console.h"

#include <windows.h>

#include <algorithm>

#include "utility/exception.h"
#include "utility/win32/wide_text.h"

namespace tansy {
namespace console {

namespace {

HANDLE toNative(file_io::Handle handle) { return reinterpret_cast<HANDLE>(handle); }

// Older consoles refuse one large WriteConsoleW; pieces of this many units
// pass everywhere.
constexpr std::size_t kPieceUnits = 8192;

}  // namespace

bool isTerminal(file_io::Handle handle) {
  DWORD mode = 0;
  return GetConsoleMode(toNative(handle), &mode) != FALSE;
}

bool writeToTerminal(file_io::Handle handle, std::u16string_view text) {
  while (!text.empty()) {
    std::size_t piece = std::min(text.size(), kPieceUnits);
    // A surrogate pair split between two writes would show as two broken
    // characters.
    if (piece < text.size() && piece > 1 && text[piece - 1] >= 0xD800 && text[piece - 1] <= 0xDBFF)
      --piece;
    DWORD written = 0;
    if (!WriteConsoleW(toNative(handle), text.data(), static_cast<DWORD>(piece), &written, nullptr))
      return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    text.remove_prefix(std::min<std::size_t>(written, text.size()));
  }
  return true;
}

void failWritesToClosedPipes() {}

std::u16string absolutePath(const std::u16string& path) {
  std::u16string full(MAX_PATH, u'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(win32::wide(path), static_cast<DWORD>(full.size()),
                                          win32::wideBuffer(full), nullptr);
    if (length == 0) throw WinApiError(u"現在のフォルダが取得できませんでした。");
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    // Too small: length is the size needed, with the terminating NUL.
    full.assign(length, u'\0');
  }
}

}  // namespace console
}  // namespace tansy
