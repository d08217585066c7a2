// The drive power query and the web status in every build: what cannot be
// asked answers so, and a drive in use is never reported asleep.
#include "utility/system/drive_power.h"

#include <gtest/gtest.h>

#include "utility/system/web_status.h"

namespace tansy {
namespace {

TEST(DrivePowerTest, ADriveInUseIsNotAsleepAndANonLetterCannotBeAsked) {
  // POSIX has no drives to ask; Windows may or may not let the volume be
  // opened, but the system drive is spinning.
  const std::optional<bool> c = drivePowered(u'c');
  EXPECT_TRUE(!c.has_value() || *c);
  EXPECT_EQ(drivePowered(u'C'), c);
  EXPECT_EQ(drivePowered(u'*'), std::nullopt);
}

TEST(WebStatusTest, OnlyWebAddressesAreAsked) {
  for (const char16_t* address : {u"mailto:someone@example.com", u"ftp://example.com/x",
                                  u"C:/Windows/notepad.exe", u"not an address", u""}) {
    EXPECT_EQ(WebStatus::Kind::notAsked, askWebStatus(address, 1000).kind)
        << testing::PrintToString(std::u16string(address));
  }
}

}  // namespace
}  // namespace tansy
