// The drive power query and the web status in every build: what cannot be
// asked answers so. What a real drive answers is in win32/ and posix/.
#include "utility/system/drive_power.h"

#include <gtest/gtest.h>

#include "utility/system/web_status.h"

namespace tansy {
namespace {

TEST(DrivePowerTest, ANonLetterCannotBeAsked) {
  for (char16_t notALetter : {u'*', u'1', u':'}) {
    EXPECT_EQ(drivePowered(notALetter), std::nullopt) << static_cast<int>(notALetter);
  }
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
