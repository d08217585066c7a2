// The few virtual-key codes the built-in key table names, with the values of
// the Windows VK_ constants, so that portable code can state them without
// the system headers.
#ifndef RUVO_LAUNCHER_CORE_SETTINGS_VIRTUAL_KEYS_H
#define RUVO_LAUNCHER_CORE_SETTINGS_VIRTUAL_KEYS_H

#include <cstdint>

namespace virtual_key {

constexpr std::uint32_t back = 0x08;     // VK_BACK
constexpr std::uint32_t tab = 0x09;      // VK_TAB
constexpr std::uint32_t enter = 0x0D;    // VK_RETURN
constexpr std::uint32_t insert = 0x2D;   // VK_INSERT
constexpr std::uint32_t letterA = 0x41;  // 'A'
constexpr std::uint32_t letterS = 0x53;  // 'S'
constexpr std::uint32_t f5 = 0x74;       // VK_F5
constexpr std::uint32_t oemAttn = 0xF0;  // VK_OEM_ATTN

}  // namespace virtual_key

#endif
