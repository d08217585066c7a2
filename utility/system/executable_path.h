// The running program's own file.
#ifndef TANSY_UTILITY_SYSTEM_EXECUTABLE_PATH_H
#define TANSY_UTILITY_SYSTEM_EXECUTABLE_PATH_H

#include <string>

namespace tansy {

// The full path in the platform's own form (backslashes on Windows); callers
// pass it through normalizePath and take its directoryPart as the program
// folder. Failure throws tansy::WinApiError
// "実行ファイルのパスが取得できませんでした。".
std::u16string executablePath();

}  // namespace tansy

#endif
