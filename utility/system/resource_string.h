// String resources of the running program. Windows build only.
#ifndef TANSY_UTILITY_SYSTEM_RESOURCE_STRING_H
#define TANSY_UTILITY_SYSTEM_RESOURCE_STRING_H

#include <cstdint>
#include <string>

namespace tansy {

// The whole string id of the executable's string table, however long; the
// empty string when there is none.
std::u16string loadResourceString(std::uint32_t id);

}  // namespace tansy

#endif
