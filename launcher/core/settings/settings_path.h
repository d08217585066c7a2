// The launcher's settings file in the user data folder
// (utility/system/user_data_folder.h).
#ifndef RUVO_LAUNCHER_CORE_SETTINGS_SETTINGS_PATH_H
#define RUVO_LAUNCHER_CORE_SETTINGS_SETTINGS_PATH_H

#include <string>
#include <string_view>

// The settings file's name inside the user data folder.
constexpr std::u16string_view kSettingsFileName = u"Ruvo_Setting.xml";

// The settings file of the running launcher and the logged-on user.
std::u16string settingsFilePath();

#endif
