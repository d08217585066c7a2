// The letters and digits of the key texts, against the C runtime itself in
// the locale the launcher runs in.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

#include "launcher/core/periphery/key_text.h"

namespace {

TEST(KeyTextCrtTest, LetterOrDigitBytesAreTheRuntimesInTheJapaneseLocale) {
  const char* before = std::setlocale(LC_ALL, nullptr);
  const std::string saved = before != nullptr ? before : "C";
  const char* set = std::setlocale(LC_ALL, "japanese");
  ASSERT_NE(set, nullptr) << "the C runtime has no locale \"japanese\"";
  EXPECT_NE(std::string(set).find("932"), std::string::npos) << set;
  for (int code = 0; code <= 0xFF; ++code) {
    EXPECT_EQ(isJapaneseLetterOrDigitByte(static_cast<std::uint32_t>(code)),
              std::isalnum(code) != 0)
        << std::hex << code;
  }
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
