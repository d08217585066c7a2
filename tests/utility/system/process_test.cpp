#include "utility/system/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/support/thrown.h"
#include "tests/utility/system/child_program.h"
#include "utility/exception.h"
#include "utility/file/file_entry.h"
#include "utility/file/file_replace.h"
#include "utility/file/file_system_api.h"
#include "utility/text/utf8.h"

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
  { Process process(child(), u"wait-for " + quoted(go) + u" " + quoted(done)); }
  // The child was still waiting for "go" when the object went away; it must
  // still be there to answer.
  dir.writeFile(u"go", "");
  EXPECT_TRUE(waitForFile(done));
}

TEST(ProcessTest, MissingProgramThrows) {
  test_support::TempDir dir;
  const auto e =
      test_support::thrownBy<WinApiError>([&] { Process process(dir.file(u"missing.exe"), u""); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->detail(), u"プロセスの生成に失敗しました。");
  EXPECT_EQ(e->errorCode(), 2u);
  EXPECT_EQ(e->kind(), ErrorKind::FileNotFound);
}

// Saves remove the temporary files of processes that have ended, so the
// answer must be right for one that runs, one that has ended while its
// starter still holds it, and one that is gone entirely.
TEST(ProcessTest, ProcessRunsAnswersForRunningAndEndedProcesses) {
  EXPECT_TRUE(file_system::processRuns(file_system::currentProcessId()));
  test_support::TempDir dir;
  const std::u16string idFile = dir.file(u"id");
  std::optional<Process> process(std::in_place, child(),
                                 u"id-wait-for " + quoted(idFile) + u" " + quoted(dir.file(u"go")));
  ASSERT_TRUE(waitForFile(idFile));
  const std::uint32_t id =
      static_cast<std::uint32_t>(std::stoul(test_support::TempDir::readFile(idFile)));
  EXPECT_TRUE(file_system::processRuns(id)) << id;
  dir.writeFile(u"go", "");
  ASSERT_TRUE(process->waitFor(Process::infinite));
  EXPECT_FALSE(file_system::processRuns(id)) << id << " ended, still held";
  process.reset();
  EXPECT_FALSE(file_system::processRuns(id)) << id << " ended";
}

// The temporary file of a save in another process stays while that process
// runs, since it may be saving right now, and goes with the first save after
// the process has ended.
TEST(ProcessTest, ASaveRemovesAnotherProcesssTemporaryFileOnlyOnceItHasEnded) {
  test_support::TempDir dir;
  const std::u16string idFile = dir.file(u"id");
  std::optional<Process> process(std::in_place, child(),
                                 u"id-wait-for " + quoted(idFile) + u" " + quoted(dir.file(u"go")));
  ASSERT_TRUE(waitForFile(idFile));
  const std::u16string target = dir.file(u"DB.ruvo_bin_10");
  const std::u16string temporary = target + std::u16string(temporarySaveSuffix) +
                                   utf8ToUtf16(test_support::TempDir::readFile(idFile));
  PathEntry(temporary).createEmptyFile();
  replaceFileContent(PathEntry(target), "first");
  EXPECT_TRUE(PathEntry(temporary).isFile()) << "removed while its process runs";
  dir.writeFile(u"go", "");
  ASSERT_TRUE(process->waitFor(Process::infinite));
  process.reset();
  replaceFileContent(PathEntry(target), "second");
  EXPECT_FALSE(PathEntry(temporary).exists()) << "left after its process ended";
  EXPECT_EQ(test_support::TempDir::readFile(target), "second");
}

}  // namespace
}  // namespace tansy
