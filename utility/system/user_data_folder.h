// Where the programs keep each user's files: "UserData/" plus the user's
// name, in the folder of the running program. The launcher and the keyword
// manager, installed side by side, share it.
#ifndef TANSY_UTILITY_SYSTEM_USER_DATA_FOLDER_H
#define TANSY_UTILITY_SYSTEM_USER_DATA_FOLDER_H

#include <string>
#include <string_view>

namespace tansy {

// The folder for a program folder and a user name, "/"-separated.
std::u16string userDataFolderFor(std::u16string_view programFolder, std::u16string_view user);
// The folder of the running program and the logged-on user. Throws the
// tansy::Exception of executablePath() or userName() when either cannot be
// read.
std::u16string userDataFolder();

}  // namespace tansy

#endif
