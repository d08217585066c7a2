#include "utility/system/version_info.h"

#include <windows.h>

#include <cwchar>
#include <stdexcept>

#include "utility/exception.h"
#include "utility/file/path.h"
#include "utility/text/value_conversion.h"
#include "utility/win32/wide_text.h"

namespace tansy {

using win32::wide;
namespace {

std::u16string hex4(unsigned value) {
  std::u16string digits = uintToText(value, 16);
  return std::u16string(digits.size() < 4 ? 4 - digits.size() : 0, u'0') + digits;
}

}  // namespace

VersionInfo::VersionInfo(std::u16string_view path) {
  const std::u16string file = backslashPath(path);

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(wide(file), &ignored);
  if (size == 0) throw WinApiError(u"");
  block_ = std::make_unique<unsigned char[]>(size);
  if (!GetFileVersionInfoW(wide(file), 0, size, block_.get())) throw WinApiError(u"");

  void* table = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block_.get(), L"\\VarFileInfo\\Translation", &table, &length)) {
    throw Exception(ErrorKind::Other, u"");
  }
  translations_ = static_cast<const unsigned char*>(table);
  translationCount_ = length / 4;
}

VersionInfo::~VersionInfo() = default;

std::u16string VersionInfo::translationText(std::size_t index) const {
  if (index >= translationCount_) throw std::out_of_range("VersionInfo::translationText");
  // Each entry is two little-endian WORDs: the language, then the code page.
  const unsigned char* entry = translations_ + index * 4;
  const unsigned language = entry[0] | (entry[1] << 8);
  const unsigned codePage = entry[2] | (entry[3] << 8);
  return hex4(language) + hex4(codePage);
}

std::u16string VersionInfo::queryString(std::u16string_view translation,
                                        std::u16string_view key) const {
  std::u16string query = u"\\StringFileInfo\\";
  query.append(translation);
  query += u'\\';
  query.append(key);
  void* value = nullptr;
  UINT length = 0;
  // VerQueryValueW takes a non-const block but only reads it.
  if (!VerQueryValueW(block_.get(), wide(query), &value, &length) || value == nullptr) {
    return std::u16string();
  }
  // The length counts characters, with or without the NUL depending on the
  // resource compiler; stop at the first NUL inside it.
  const wchar_t* text = static_cast<const wchar_t*>(value);
  const std::size_t units = wcsnlen(text, length);
  return std::u16string(reinterpret_cast<const char16_t*>(text), units);
}

}  // namespace tansy
