// The version resource of a file. Windows build only.
#ifndef TANSY_UTILITY_SYSTEM_VERSION_INFO_H
#define TANSY_UTILITY_SYSTEM_VERSION_INFO_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tansy {

class VersionInfo {
 public:
  // Reads the resource of the file at path ("/" or "\" separators). A file
  // without one throws tansy::WinApiError with an empty detail; a resource
  // without a translation table throws tansy::Exception with an empty detail.
  explicit VersionInfo(std::u16string_view path);
  ~VersionInfo();
  VersionInfo(const VersionInfo&) = delete;
  VersionInfo& operator=(const VersionInfo&) = delete;

  std::size_t translationCount() const { return translationCount_; }
  // Language and code page of translation index as eight lowercase
  // hexadecimal digits, e.g. "041104b0" for Japanese in Unicode. An index
  // past the table throws std::out_of_range.
  std::u16string translationText(std::size_t index) const;
  // The string value key of that translation ("FileVersion", ...), or the
  // empty string when it is missing.
  std::u16string queryString(std::u16string_view translation, std::u16string_view key) const;

 private:
  std::unique_ptr<unsigned char[]> block_;
  const unsigned char* translations_ = nullptr;  // inside block_
  std::size_t translationCount_ = 0;
};

}  // namespace tansy

#endif
