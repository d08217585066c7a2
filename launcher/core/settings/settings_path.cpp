#include "launcher/core/settings/settings_path.h"

#include "utility/file/path.h"
#include "utility/system/executable_path.h"
#include "utility/system/user_name.h"

std::u16string userDataFolderFor(std::u16string_view programFolder, std::u16string_view user) {
  return tansy::joinPath(programFolder, u"UserData/" + std::u16string(user));
}

std::u16string userDataFolder() {
  const std::u16string programFolder = tansy::directoryPart(tansy::normalizePath(tansy::executablePath()));
  return userDataFolderFor(programFolder, tansy::userName());
}

std::u16string settingsFilePath() { return tansy::joinPath(userDataFolder(), kSettingsFileName); }
