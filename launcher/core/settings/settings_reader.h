// Reading the launcher's settings file "Ruvo_Setting.xml": UTF-16LE XML with
// the root "AppSetting" and one element per key.
//
// Values go straight into the record as they are read, so when a read fails
// the record holds the defaults (or what it held before) plus every key read
// before the error. Every failure is a tansy::Exception: the XML reader's
// errors, and kind BadFormat with an empty detail for a value that does not
// convert, an operation name that is not one of the ten, or a
// "windowPosition" without x1, y1, x2 and y2 in this order.
#ifndef RUVO_LAUNCHER_CORE_SETTINGS_SETTINGS_READER_H
#define RUVO_LAUNCHER_CORE_SETTINGS_SETTINGS_READER_H

#include <string>

#include "launcher/core/settings/app_setting.h"
#include "utility/stream/input_stream.h"

// A document of UTF-16LE bytes, the byte order mark optional. A document
// without an "AppSetting" element at the top level (another encoding, say)
// changes nothing; the answer is false then.
bool readSettings(tansy::InputStream& bytes, AppSetting& setting);

enum class SettingsFileState {
  missing,          // no file there (nothing, or a folder of that name)
  read,             // the file held the settings
  withoutSettings,  // a file without an "AppSetting" element
};

// Reads the file at path; the record stays untouched unless it is read.
SettingsFileState readSettingsFile(const std::u16string& path, AppSetting& setting);
// readSettingsFile() != missing.
bool loadSettingsFile(const std::u16string& path, AppSetting& setting);

#endif
