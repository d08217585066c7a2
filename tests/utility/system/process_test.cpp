#include "utility/system/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/support/thrown.h"
#include "tests/utility/system/child_program.h"
#include "utility/exception.h"

namespace tansy {
namespace {

std::u16string child() { return helperProgram(u"tansy_system_test_child"); }

std::u16string quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

bool waitForFile(const std::u16string& path) {
  for (int i = 0; i < 6000; ++i) {
    try {
      test_support::TempDir::readFile(path);
      return true;
    } catch (const std::runtime_error&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return false;
}

TEST(ProcessTest, ReportsExitCode) {
  Process process(child(), u"exit 7");
  EXPECT_TRUE(process.waitFor(Process::infinite));
  EXPECT_TRUE(process.hasEnded());
  EXPECT_EQ(process.exitCode(), 7u);
}

TEST(ProcessTest, PassesQuotedArguments) {
  test_support::TempDir dir;
  const std::u16string out = dir.file(u"out.txt");
  Process process(child(), u"write " + quoted(out) + u" \"two words\"");
  ASSERT_TRUE(process.waitFor(Process::infinite));
  EXPECT_EQ(process.exitCode(), 0u);
  EXPECT_EQ(test_support::TempDir::readFile(out), "two words");
}

TEST(ProcessTest, RunningChildIsNotEnded) {
  test_support::TempDir dir;
  const std::u16string go = dir.file(u"go");
  const std::u16string done = dir.file(u"done");
  Process process(child(), u"wait-for " + quoted(go) + u" " + quoted(done));
  EXPECT_FALSE(process.waitFor(0));
  EXPECT_FALSE(process.hasEnded());
  EXPECT_EQ(process.exitCode(), 259u);  // STILL_ACTIVE
  dir.writeFile(u"go", "");
  EXPECT_TRUE(process.waitFor(Process::infinite));
  EXPECT_EQ(process.exitCode(), 0u);
}

TEST(ProcessTest, ChildOutlivesTheProcessObject) {
  test_support::TempDir dir;
  const std::u16string go = dir.file(u"go");
  const std::u16string done = dir.file(u"done");
  {
    Process process(child(), u"wait-for " + quoted(go) + u" " + quoted(done));
  }
  // The child was still waiting for "go" when the object went away; it must
  // still be there to answer.
  dir.writeFile(u"go", "");
  EXPECT_TRUE(waitForFile(done));
}

TEST(ProcessTest, MissingProgramThrows) {
  test_support::TempDir dir;
  const auto e = test_support::thrownBy<WinApiError>([&] { Process process(dir.file(u"missing.exe"), u""); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->detail(), u"プロセスの生成に失敗しました。");
  EXPECT_EQ(e->errorCode(), 2u);
  EXPECT_EQ(e->kind(), ErrorKind::FileNotFound);
}

}  // namespace
}  // namespace tansy
