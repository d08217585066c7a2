// Text between std::u16string and the window functions.
#ifndef WINUI_TEXT_H
#define WINUI_TEXT_H

#include <windows.h>

#include <string>

#include "utility/win32/wide_text.h"

namespace winui {

using tansy::win32::fromWide;
using tansy::win32::wide;
using tansy::win32::wideBuffer;

inline std::u16string windowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const int copied = GetWindowTextW(hwnd, wideBuffer(text), length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

// A string resource; empty when it does not exist.
inline std::u16string loadString(HINSTANCE instance, UINT id) {
  const wchar_t* text = nullptr;
  // With a zero buffer size LoadStringW points at the resource itself, which
  // is not terminated; the answer is its length.
  const int length = LoadStringW(instance, id, reinterpret_cast<wchar_t*>(&text), 0);
  if (length <= 0 || text == nullptr) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(length));
}

}  // namespace winui

#endif
