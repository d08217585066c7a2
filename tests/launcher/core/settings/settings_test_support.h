// Helpers of the settings tests: UTF-16LE documents from texts and back, and
// reading a document into a record.
#ifndef TESTS_LAUNCHER_CORE_SETTINGS_SETTINGS_TEST_SUPPORT_H
#define TESTS_LAUNCHER_CORE_SETTINGS_SETTINGS_TEST_SUPPORT_H

#include <string>
#include <string_view>

#include "launcher/core/settings/app_setting.h"
#include "launcher/core/settings/settings_reader.h"
#include "launcher/core/settings/settings_writer.h"
#include "tests/support/utf16_bytes.h"
#include "utility/stream/memory_stream.h"

namespace settings_test {

// The code units as little-endian bytes, after FF FE when bom is set.
inline std::string utf16Bytes(std::u16string_view text, bool bom = true) {
  return (bom ? std::string("\xFF\xFE") : std::string()) + test_support::utf16le(text);
}

inline std::u16string utf16Text(std::string_view bytes) { return test_support::fromUtf16le(bytes); }

// Every persisted value of the record, as the settings file writes them: two
// records compare equal here exactly when samePersistedValues() says so, and
// a failing comparison shows the values.
inline std::u16string persisted(const AppSetting& setting) {
  return utf16Text(settingsBytes(setting));
}

inline void readDocument(std::u16string_view document, AppSetting& setting) {
  tansy::MemoryInputStream bytes(utf16Bytes(document));
  readSettings(bytes, setting);
}

// A document of the root with the given children.
inline std::u16string inRoot(std::u16string_view children) {
  return u"<AppSetting>" + std::u16string(children) + u"</AppSetting>";
}

}  // namespace settings_test

#endif
