#include "launcher/core/settings/settings_path.h"

#include "utility/file/path.h"
#include "utility/system/user_data_folder.h"

std::u16string settingsFilePath() {
  return tansy::joinPath(tansy::userDataFolder(), kSettingsFileName);
}
