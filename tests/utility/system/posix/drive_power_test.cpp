// POSIX has no drive letters: every letter answers that it cannot be asked,
// which the row icons and the health check take as a drive that is awake
// (never as one asleep, which would leave its commands unchecked).
#include "utility/system/drive_power.h"

#include <gtest/gtest.h>

namespace tansy {
namespace {

TEST(DrivePowerTest, NoLetterCanBeAskedOnPosix) {
  for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
    EXPECT_EQ(drivePowered(letter), std::nullopt) << static_cast<char>(letter);
    EXPECT_EQ(drivePowered(static_cast<char16_t>(letter - u'A' + u'a')), std::nullopt)
        << static_cast<char>(letter - 'A' + 'a');
  }
}

}  // namespace
}  // namespace tansy
