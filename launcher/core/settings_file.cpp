#include "launcher/core/settings_file.h"

#include <utility>

#include "launcher/core/settings/settings_reader.h"
#include "launcher/core/settings/settings_writer.h"
#include "utility/file/broken_copy.h"
#include "utility/file/file_entry.h"

SettingsFile::SettingsFile(std::u16string path, Clock clock)
    : path_(std::move(path)), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return tansy::currentTimeStamp(); };
}

void SettingsFile::load(AppSetting& setting) {
  damaged_ = false;
  try {
    damaged_ = readSettingsFile(path_, setting) == SettingsFileState::withoutSettings;
  } catch (...) {
    damaged_ = true;
    throw;
  }
}

void SettingsFile::save(const AppSetting& setting) {
  if (damaged_) {
    const tansy::PathEntry old(path_);
    if (old.isFile()) brokenCopy_ = tansy::copyAsBroken(old, clock_());
    damaged_ = false;
  }
  saveSettingsFile(path_, setting);
}
