#include "utility/system/drive_power.h"

#include <windows.h>

#include <string>

#include "utility/win32/wide_text.h"

namespace tansy {

std::optional<bool> drivePowered(char16_t letter) {
  std::u16string device = u"\\\\.\\ :";
  device[4] = letter;
  // No access rights: opening the volume so does not spin the disk up.
  HANDLE handle =
      CreateFileW(win32::wide(device), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  // Set before the call: an implementation that answers success without
  // writing the state (Wine's does) must not make every drive look asleep.
  BOOL on = TRUE;
  const BOOL read = GetDevicePowerState(handle, &on);
  CloseHandle(handle);
  if (!read) return std::nullopt;
  return on == 1;
}

}  // namespace tansy
