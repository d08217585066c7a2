// POSIX has no drive letters: every drive counts as one that cannot be
// asked, which callers treat as awake.
#include "utility/system/drive_power.h"

namespace tansy {

std::optional<bool> drivePowered(char16_t) { return std::nullopt; }

}  // namespace tansy
