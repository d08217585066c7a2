// The launcher's settings file across one run: read at start, written at
// shutdown. A file that was there but did not read cleanly (damaged, cut
// short, or in another encoding) is not silently replaced by the defaults
// and whatever was read before the damage: the first save copies it beside
// itself first, so the user's bindings can still be recovered by hand.
#ifndef RUVO_LAUNCHER_CORE_SETTINGS_FILE_H
#define RUVO_LAUNCHER_CORE_SETTINGS_FILE_H

#include <functional>
#include <string>

#include "launcher/core/settings/app_setting.h"
#include "utility/file/time_stamp.h"

class SettingsFile {
 public:
  using Clock = std::function<tansy::TimeStamp()>;

  explicit SettingsFile(std::u16string path, Clock clock = {});

  const std::u16string& path() const { return path_; }

  // Reads the file into setting (which keeps what was read before a
  // failure). Throws what the reader throws.
  void load(AppSetting& setting);
  // Replaces the file with setting; the first save after a load that did
  // not read cleanly keeps the old file as its broken copy first. Throws
  // tansy::Exception; the old file is then as it was.
  void save(const AppSetting& setting);

  // The copy the last save made; empty if none.
  const std::u16string& brokenCopy() const { return brokenCopy_; }

 private:
  std::u16string path_;
  Clock clock_;
  bool damaged_ = false;
  std::u16string brokenCopy_;
};

#endif
