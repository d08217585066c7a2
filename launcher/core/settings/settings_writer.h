// Writing the launcher's settings file: UTF-16LE with the byte order mark,
// no XML declaration, the root "AppSetting" and all fourteen keys in their
// fixed order, one element per line, indented with TABs.
#ifndef RUVO_LAUNCHER_CORE_SETTINGS_SETTINGS_WRITER_H
#define RUVO_LAUNCHER_CORE_SETTINGS_SETTINGS_WRITER_H

#include <string>

#include "launcher/core/settings/app_setting.h"
#include "utility/stream/output_stream.h"

// Writes the document and flushes the stream; stream errors pass through.
void writeSettings(tansy::OutputStream& out, const AppSetting& setting);
// The document's bytes.
std::string settingsBytes(const AppSetting& setting);

// Replaces the file at path with the record's document; the folder must
// exist. A failure throws tansy::Exception and leaves the previous file as
// it was (utility/file/file_replace.h).
void saveSettingsFile(const std::u16string& path, const AppSetting& setting);

#endif
