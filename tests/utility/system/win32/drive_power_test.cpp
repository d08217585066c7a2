// The drive power query on Windows: the system drive is in use, so it is
// never reported asleep, whichever case its letter is given in (Wine's
// GetDevicePowerState answers success without writing the state: that must
// read as powered, not as asleep); a letter without a drive cannot be asked.
#include "utility/system/drive_power.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace tansy {
namespace {

char16_t systemDriveLetter() {
  wchar_t folder[MAX_PATH] = {};
  GetWindowsDirectoryW(folder, MAX_PATH);
  return static_cast<char16_t>(folder[0]);
}

TEST(DrivePowerTest, TheSystemDriveIsPoweredInEitherCase) {
  const char16_t letter = systemDriveLetter();
  ASSERT_TRUE((letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z'));
  const char16_t upper = letter >= u'a' ? static_cast<char16_t>(letter - u'a' + u'A') : letter;
  const char16_t lower = static_cast<char16_t>(upper - u'A' + u'a');
  EXPECT_EQ(drivePowered(upper), std::optional<bool>(true)) << static_cast<char>(upper);
  EXPECT_EQ(drivePowered(lower), std::optional<bool>(true)) << static_cast<char>(lower);
}

TEST(DrivePowerTest, ALetterWithoutADriveCannotBeAsked) {
  const DWORD drives = GetLogicalDrives();
  int asked = 0;
  for (int i = 0; i < 26; ++i) {
    if ((drives & (1u << i)) != 0) continue;
    const char16_t letter = static_cast<char16_t>(u'A' + i);
    EXPECT_EQ(drivePowered(letter), std::nullopt) << static_cast<char>(letter);
    ++asked;
  }
  EXPECT_GT(asked, 0) << "every letter has a drive";
}

}  // namespace
}  // namespace tansy
