/*
 * Passes through the calling thread's own Win32 error code, which each thread keeps separately.
 */
#include "utility/last_error.h"

#include <windows.h>

namespace tansy {

std::uint32_t lastError() { return GetLastError(); }
void setLastError(std::uint32_t code) { SetLastError(code); }

}  // namespace tansy
