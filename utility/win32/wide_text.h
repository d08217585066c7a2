// The programs keep text as std::u16string; Win32 takes wchar_t, which on
// Windows is the same UTF-16 code unit. The one view from one to the other,
// for the platform layer and the window layer.
#ifndef TANSY_UTILITY_WIN32_WIDE_TEXT_H
#define TANSY_UTILITY_WIN32_WIDE_TEXT_H

#include <string>

namespace tansy {
namespace win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is UTF-16 on Windows");

inline const wchar_t* wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline wchar_t* wideBuffer(std::u16string& text) { return reinterpret_cast<wchar_t*>(&text[0]); }

inline std::u16string fromWide(const wchar_t* text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}
inline std::u16string fromWide(const std::wstring& text) { return fromWide(text.c_str()); }

}  // namespace win32
}  // namespace tansy

#endif
