// The autosave timer's period rule and what a run hands the shell.
#include <gtest/gtest.h>

#include <string>

#include "launcher/core/autosave_timer.h"
#include "launcher/core/shell_request.h"

namespace {

TEST(AutosaveTimerTest, PeriodsThatFitOneTimerAndLongerOnesCountedInMinutes) {
  struct Case {
    std::uint32_t minutes, periodMs, target;
  };
  // SetTimer clamps periods above 0x7FFFFFFF ms: 35 791 minutes is the most
  // one timer can take.
  const Case cases[] = {{1, 60000, 1},         {30, 1800000, 1},      {35791, 35791u * 60000u, 1},
                        {35792, 60000, 35792}, {71583, 60000, 71583}, {100000, 60000, 100000}};
  for (const Case& c : cases) {
    AutosaveTimer timer;
    EXPECT_EQ(timer.start(c.minutes), c.periodMs) << c.minutes;
    EXPECT_EQ(timer.tickTarget(), c.target) << c.minutes;
  }
}

TEST(AutosaveTimerTest, SavesOnEveryTargetTickAndKeepsItsPeriodUntilStopped) {
  AutosaveTimer timer;
  EXPECT_FALSE(timer.tick());
  ASSERT_EQ(timer.start(40000), 60000u);
  for (std::uint32_t i = 1; i < 40000; ++i) ASSERT_FALSE(timer.tick()) << i;
  EXPECT_TRUE(timer.tick());
  EXPECT_FALSE(timer.tick());
  EXPECT_EQ(timer.start(5), 0u);  // running: the new period waits for a stop
  EXPECT_EQ(timer.tickTarget(), 40000u);
  EXPECT_TRUE(timer.stop());
  EXPECT_FALSE(timer.stop());
  EXPECT_EQ(timer.start(5), 300000u);
  EXPECT_TRUE(timer.tick());
}

TEST(ShellRequestTest, RunsInTheTargetsFolderWithSlashesTurned) {
  struct Case {
    const char16_t* path;
    const char16_t* target;
    const char16_t* folder;
  };
  const Case cases[] = {
      {u"notepad.exe", u"notepad.exe", u""},
      {u"C:\\tools\\x.exe", u"C:\\tools\\x.exe", u"C:\\tools"},
      {u"C:/tools/x.exe", u"C:\\tools\\x.exe", u"C:\\tools"},
      {u"C:\\x.exe", u"C:\\x.exe", u"C:"},
      {u"C:x.exe", u"C:x.exe", u""},
      {u"//server/share/a.txt", u"\\\\server\\share\\a.txt", u"\\\\server\\share"},
      // URLs go as they are, without a working folder.
      {u"http://example.com/a/b?q=1/2", u"http://example.com/a/b?q=1/2", u""},
      {u"mailto:someone@example.com", u"mailto:someone@example.com", u""},
      {u"ms-settings:display", u"ms-settings:display", u""},
      {u"svn+ssh://host/repo", u"svn+ssh://host/repo", u""},
      {u"a1.b-c+d:x/y", u"a1.b-c+d:x/y", u""},
      // Not schemes: no letter first, a bad character, nothing before ":".
      {u"1abc:x/y", u"1abc:x\\y", u"1abc:x"},
      {u"a_b:x/y", u"a_b:x\\y", u"a_b:x"},
      {u":x/y", u":x\\y", u":x"},
  };
  for (const Case& c : cases) {
    const ShellRequest request = runRequestFor(c.path, u"--flag \"a b\"");
    EXPECT_EQ(request.target, c.target);
    EXPECT_EQ(request.workingFolder, c.folder);
    EXPECT_EQ(request.parameters, u"--flag \"a b\"");
    EXPECT_TRUE(request.verb.empty());
  }
}

TEST(ShellRequestTest, OpensTheFolderOrTheFolderAroundAFile) {
  const auto folders = [](const std::u16string& path) { return path == u"C:\\tools"; };
  EXPECT_EQ(folderRequestFor(u"C:/tools", u"explore", folders).target, u"C:\\tools");
  EXPECT_EQ(folderRequestFor(u"C:/tools/x.exe", u"", folders).target, u"C:\\tools");
  EXPECT_EQ(folderRequestFor(u"C:/tools/x.exe", u"explore", folders).verb, u"explore");
  EXPECT_EQ(folderRequestFor(u"x.exe", u"", folders).target, u"");
  EXPECT_EQ(folderRequestFor(u"http://host/a", u"", folders).target, u"http://host/a");
  EXPECT_TRUE(folderRequestFor(u"C:/tools", u"", folders).workingFolder.empty());
}

}  // namespace
