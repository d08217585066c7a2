// The user's data folder holds the commands the launcher runs as that user,
// so when the launcher creates it, only the user, SYSTEM and the
// Administrators may use it: another account that could write there could
// make the user run anything.
#ifndef RUVO_LAUNCHER_PRIVATE_FOLDER_H
#define RUVO_LAUNCHER_PRIVATE_FOLDER_H

#include <string>

// Creates every missing folder above path the ordinary way, then path itself
// with an owner-only, non-inherited access list. An existing folder is left
// as it is. Failure throws tansy::WinApiError.
void createPrivateFolder(const std::u16string& path);

#endif
