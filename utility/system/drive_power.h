// Whether a drive's device is powered, asked without reading from the disk,
// so that asking never spins a sleeping disk up. The launcher's row icons
// and the keyword manager's health check both ask this before they touch a
// file on a drive.
#ifndef TANSY_UTILITY_SYSTEM_DRIVE_POWER_H
#define TANSY_UTILITY_SYSTEM_DRIVE_POWER_H

#include <optional>

namespace tansy {

// letter: the drive letter, either case. true: powered; false: spun down;
// nullopt: the device could not be opened or its state could not be read
// (on POSIX, always: there are no drive letters to ask about). Any thread.
std::optional<bool> drivePowered(char16_t letter);

}  // namespace tansy

#endif
