// Sleeping drives: the per-fill power cache with its 16 entries, and which
// rows are asked from the shell.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "launcher/core/periphery/drive_power_cache.h"
#include "launcher/core/periphery/row_icon_plan.h"
#include "tests/support/temp_dir.h"
#include "utility/file/path.h"

namespace {

using tansy::driveLetterOf;
using tansy::isNetworkPath;

// Answers from a table (letters absent: cannot be read) and counts the
// questions.
struct FakeProbe : DrivePowerProbe {
  std::map<char16_t, bool> powered;
  std::u16string asked;

  std::optional<bool> drivePowered(char16_t letter) override {
    asked.push_back(letter);
    const auto found = powered.find(letter);
    if (found == powered.end()) return std::nullopt;
    return found->second;
  }
};

TEST(DrivePowerCacheTest, EachDriveIsAskedOncePerFillLowerCased) {
  FakeProbe probe;
  probe.powered = {{u'c', true}, {u'd', false}};
  DrivePowerCache cache(probe);
  EXPECT_FALSE(cache.driveSleeping(u'C'));
  EXPECT_TRUE(cache.driveSleeping(u'D'));
  EXPECT_TRUE(cache.driveSleeping(u'd'));
  EXPECT_FALSE(cache.driveSleeping(u'c'));
  // A drive whose state cannot be read counts as awake, and is not asked
  // again either.
  EXPECT_FALSE(cache.driveSleeping(u'E'));
  EXPECT_FALSE(cache.driveSleeping(u'e'));
  EXPECT_EQ(probe.asked, u"cde");
  EXPECT_EQ(cache.entryCount(), 3u);
  EXPECT_EQ(cache.nextSlot(), 3u);

  // The next fill has a cache of its own and sees the drive woken up.
  probe.powered[u'd'] = true;
  DrivePowerCache next(probe);
  EXPECT_FALSE(next.driveSleeping(u'D'));
  EXPECT_EQ(probe.asked, u"cded");
}

TEST(DrivePowerCacheTest, SeventeenthDriveReplacesTheOldest) {
  FakeProbe probe;
  const std::u16string letters = u"abcdefghijklmnopq";  // 17
  for (char16_t letter : letters) probe.powered[letter] = false;
  DrivePowerCache cache(probe);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_TRUE(cache.driveSleeping(letters[i]));
  EXPECT_EQ(cache.entryCount(), 16u);
  EXPECT_EQ(cache.nextSlot(), 0u);
  EXPECT_EQ(probe.asked, letters.substr(0, 16));

  EXPECT_TRUE(cache.driveSleeping(u'q'));  // into slot 0, where "a" was
  EXPECT_EQ(cache.entryCount(), 16u);
  EXPECT_EQ(cache.nextSlot(), 1u);
  probe.asked.clear();
  for (std::size_t i = 1; i < 17; ++i) cache.driveSleeping(letters[i]);
  EXPECT_EQ(probe.asked, u"") << "the 16 most recent drives are kept";
  EXPECT_TRUE(cache.driveSleeping(u'a'));  // asked again, replaces "b"
  EXPECT_EQ(probe.asked, u"a");
  EXPECT_TRUE(cache.driveSleeping(u'b'));
  EXPECT_EQ(probe.asked, u"ab");
}

TEST(RowIconPlanTest, WithoutTheSettingNothingIsProbedAndEverythingAsked) {
  FakeProbe probe;
  probe.powered = {{u'd', false}};
  DrivePowerCache cache(probe);
  for (const std::u16string path :
       {u"D:/Tools/app.exe", u"\\\\server\\share\\a.txt", u"http://example.com/", u"notepad"}) {
    const RowIconPlan plan = planRowIcon(path, false, cache);
    EXPECT_TRUE(plan.askFile) << test_support::toUtf8(path);
    EXPECT_FALSE(plan.standIn) << test_support::toUtf8(path);
  }
  EXPECT_EQ(probe.asked, u"");
}

TEST(RowIconPlanTest, SleepingDrivesAndNetworkPathsGetTheTypeIcon) {
  FakeProbe probe;
  probe.powered = {{u'c', true}, {u'd', false}};
  DrivePowerCache cache(probe);
  const struct {
    std::u16string path;
    bool askFile;
    std::u16string filePath;
    std::u16string typeName;
  } cases[] = {
      {u"D:/Tools/app.exe", false, u"D:\\Tools\\app.exe", u"D:/Tools/app.exe"},
      {u"d:\\x.txt", false, u"d:\\x.txt", u"d:\\x.txt"},
      {u"C:/Tools/app.exe", true, u"C:\\Tools\\app.exe", u"C:/Tools/app.exe"},
      {u"\\\\server\\share\\a.txt", false, u"\\\\server\\share\\a.txt",
       u"\\\\server\\share\\a.txt"},
      {u"//server/share/a.txt", false, u"\\\\server\\share\\a.txt", u"//server/share/a.txt"},
      {u"http://example.com/", true, u"http:\\\\example.com\\", u"dummy.html"},
      {u"https://example.com/", true, u"https:\\\\example.com\\", u"dummy.html"},
      {u"HTTP://example.com/x.htm", true, u"HTTP:\\\\example.com\\x.htm",
       u"HTTP://example.com/x.htm"},
      {u"mailto:someone@example.com", true, u"mailto:someone@example.com", u"dummy.eml"},
      {u"notepad", true, u"notepad", u"notepad"},
  };
  for (const auto& c : cases) {
    const RowIconPlan plan = planRowIcon(c.path, true, cache);
    EXPECT_EQ(plan.askFile, c.askFile) << test_support::toUtf8(c.path);
    EXPECT_EQ(plan.standIn, !c.askFile) << test_support::toUtf8(c.path);
    EXPECT_EQ(plan.filePath, c.filePath) << test_support::toUtf8(c.path);
    EXPECT_EQ(plan.typeName, c.typeName) << test_support::toUtf8(c.path);
  }
  // Only a letter followed by ":" is a drive: D and C were asked, once each.
  EXPECT_EQ(probe.asked, u"dc");
}

TEST(RowIconPlanTest, TwentyRowsOnOneDriveAskItOnce) {
  FakeProbe probe;
  probe.powered = {{u'c', true}};
  DrivePowerCache cache(probe);
  for (int i = 0; i < 20; ++i) planRowIcon(u"C:/f" + std::u16string(1, u'a' + i), true, cache);
  EXPECT_EQ(probe.asked, u"c");
}

TEST(RowIconPlanTest, DriveLetters) {
  EXPECT_EQ(driveLetterOf(u"C:"), std::optional<char16_t>(u'C'));
  EXPECT_EQ(driveLetterOf(u"z:/x"), std::optional<char16_t>(u'z'));
  EXPECT_EQ(driveLetterOf(u"1:/x"), std::nullopt);
  EXPECT_EQ(driveLetterOf(u"C"), std::nullopt);
  EXPECT_EQ(driveLetterOf(u"\\\\x"), std::nullopt);
  EXPECT_TRUE(isNetworkPath(u"\\\\a"));
  EXPECT_TRUE(isNetworkPath(u"\\/a"));
  EXPECT_FALSE(isNetworkPath(u"\\a"));
}

}  // namespace
