#include "utility/system/user_data_folder.h"

#include "utility/file/path.h"
#include "utility/system/executable_path.h"
#include "utility/system/user_name.h"

namespace tansy {

std::u16string userDataFolderFor(std::u16string_view programFolder, std::u16string_view user) {
  return joinPath(programFolder, u"UserData/" + std::u16string(user));
}

std::u16string userDataFolder() {
  const std::u16string programFolder = directoryPart(normalizePath(executablePath()));
  return userDataFolderFor(programFolder, userName());
}

}  // namespace tansy
