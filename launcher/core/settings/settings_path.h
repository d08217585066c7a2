// Where the launcher keeps its per-user files: "UserData/" plus the user's
// name, in the folder of the launcher's executable.
#ifndef RUVO_LAUNCHER_CORE_SETTINGS_SETTINGS_PATH_H
#define RUVO_LAUNCHER_CORE_SETTINGS_SETTINGS_PATH_H

#include <string>
#include <string_view>

// The settings file's name inside the user data folder.
constexpr std::u16string_view kSettingsFileName = u"Ruvo_Setting.xml";

// The folder for a program folder and a user name, "/"-separated.
std::u16string userDataFolderFor(std::u16string_view programFolder, std::u16string_view user);
// The folder of the running launcher and the logged-on user. Throws the
// tansy::Exception of executablePath() or userName() when either cannot be
// read.
std::u16string userDataFolder();

// The settings file of the running launcher and the logged-on user.
std::u16string settingsFilePath();

#endif
