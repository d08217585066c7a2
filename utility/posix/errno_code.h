// Maps errno values to the Win32 error codes of the same meaning, so that the
// POSIX build reports what the Windows build would.
#ifndef TANSY_UTILITY_POSIX_ERRNO_CODE_H
#define TANSY_UTILITY_POSIX_ERRNO_CODE_H

#include <cstdint>

namespace tansy {

std::uint32_t win32CodeFromErrno(int error);

// setLastError(win32CodeFromErrno(errno)).
void setLastErrorFromErrno();

}  // namespace tansy

#endif
