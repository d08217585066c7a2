#include "utility/system/user_name.h"

#include <gtest/gtest.h>

#include "utility/file/path.h"
#include "utility/system/executable_path.h"

namespace tansy {
namespace {

TEST(UserNameTest, IsAPlainName) {
  const std::u16string name = userName();
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(name.find(u'\0'), std::u16string::npos);
}

TEST(ExecutablePathTest, NamesThisProgram) {
  const std::u16string path = normalizePath(executablePath());
  EXPECT_EQ(namePart(path), std::u16string(u"tansy_system_tests") + TANSY_EXE_SUFFIX);
  EXPECT_FALSE(directoryPart(path).empty());
}

}  // namespace
}  // namespace tansy
