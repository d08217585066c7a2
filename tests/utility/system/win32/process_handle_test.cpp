#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/thrown.h"
#include "tests/utility/system/child_program.h"
#include "utility/exception.h"
#include "utility/system/process.h"
#include "utility/text/value_conversion.h"

namespace tansy {
namespace {

TEST(ProcessHandleTest, ChildInheritsNoHandles) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  const HANDLE event = CreateEventW(&inheritable, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  const std::u16string number =
      uintToText(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(event)), 10);
  Process probe(helperProgram(u"tansy_system_inherit_probe"), number);
  ASSERT_TRUE(probe.waitFor(Process::infinite));
  // An inherited handle would have let the probe signal our event.
  EXPECT_EQ(probe.exitCode(), 1u);
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(event);
}

TEST(ProcessHandleTest, ReleasedHandleBelongsToTheCaller) {
  Process process(helperProgram(u"tansy_system_test_child"), u"exit 3");
  const HANDLE handle = process.releaseHandle();
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(WaitForSingleObject(handle, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(handle, &code));
  EXPECT_EQ(code, 3u);
  CloseHandle(handle);
  const auto e = test_support::thrownBy<WinApiError>([&] { process.exitCode(); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->detail(), u"終了コードの取得に失敗しました。");
}

}  // namespace
}  // namespace tansy
