// Row icons with a shell and a drive probe that count what they are asked:
// a sleeping drive's files are never asked about and get their type icon;
// once the drive is awake at a later fill they get their own icon; answers
// are kept per path otherwise. And the system's own shell and probe.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "launcher/periphery/row_icons.h"
#include "tests/support/temp_dir.h"
#include "utility/file/path.h"

namespace {

// Every answer a fresh icon, so that the cache's ownership can be seen.
struct FakeShell : IconShell {
  std::vector<std::u16string> fileAsked, typeAsked;
  std::map<HICON, std::u16string> made;  // icon -> "file:..." or "type:..."
  bool filesHaveIcons = true;

  HICON fresh(const std::u16string& what) {
    HICON icon = CopyIcon(LoadIconW(nullptr, IDI_APPLICATION));
    made[icon] = what;
    return icon;
  }
  HICON fileIcon(const std::u16string& path) override {
    fileAsked.push_back(path);
    return filesHaveIcons ? fresh(u"file:" + path) : nullptr;
  }
  HICON typeIcon(const std::u16string& name) override {
    typeAsked.push_back(name);
    return fresh(u"type:" + name);
  }
  std::u16string what(HICON icon) const {
    const auto found = made.find(icon);
    return found != made.end() ? found->second : u"?";
  }
};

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

using Texts = std::vector<std::u16string>;

TEST(RowIconsTest, SleepingDriveGetsTheTypeIconUntilItWakes) {
  FakeShell shell;
  FakeProbe probe;
  probe.powered = {{u'd', false}, {u'c', true}};
  RowIconCache icons(shell, probe);

  icons.beginFill(true);
  EXPECT_EQ(shell.what(icons.iconFor(u"D:\\Tools\\app.exe")), u"type:D:\\Tools\\app.exe");
  EXPECT_EQ(shell.what(icons.iconFor(u"C:\\Tools\\app.exe")), u"file:C:\\Tools\\app.exe");
  EXPECT_EQ(shell.what(icons.iconFor(u"d:/Tools/other.txt")), u"type:d:/Tools/other.txt");
  EXPECT_EQ(shell.fileAsked, Texts{u"C:\\Tools\\app.exe"}) << "no file on D was asked about";
  EXPECT_EQ(probe.asked, u"dc");

  // The same fill again (the next keystroke with D still asleep): nothing
  // is asked of the shell again, and D is asked once more per fill.
  icons.beginFill(true);
  icons.iconFor(u"D:\\Tools\\app.exe");
  icons.iconFor(u"C:\\Tools\\app.exe");
  EXPECT_EQ(shell.fileAsked.size(), 1u);
  EXPECT_EQ(shell.typeAsked.size(), 2u);
  EXPECT_EQ(probe.asked, u"dcd");

  // D has woken up: its program shows its own icon, which is then kept.
  probe.powered[u'd'] = true;
  icons.beginFill(true);
  EXPECT_EQ(shell.what(icons.iconFor(u"D:\\Tools\\app.exe")), u"file:D:\\Tools\\app.exe");
  icons.beginFill(true);
  EXPECT_EQ(shell.what(icons.iconFor(u"D:\\Tools\\app.exe")), u"file:D:\\Tools\\app.exe");
  EXPECT_EQ(shell.fileAsked, (Texts{u"C:\\Tools\\app.exe", u"D:\\Tools\\app.exe"}));
}

TEST(RowIconsTest, WithoutTheSettingNoDriveIsAskedAndEveryPathGoesToTheShell) {
  FakeShell shell;
  FakeProbe probe;
  probe.powered = {{u'd', false}};
  RowIconCache icons(shell, probe);
  icons.beginFill(false);
  icons.iconFor(u"D:\\Tools\\app.exe");
  icons.iconFor(u"\\\\server\\share\\doc.txt");
  EXPECT_EQ(probe.asked, u"");
  EXPECT_EQ(shell.fileAsked, (Texts{u"D:\\Tools\\app.exe", u"\\\\server\\share\\doc.txt"}));
  EXPECT_TRUE(shell.typeAsked.empty());
}

TEST(RowIconsTest, NetworkPathsWithTheSettingAndUnreachableFilesGetTheirTypeIcon) {
  FakeShell shell;
  FakeProbe probe;
  RowIconCache icons(shell, probe);
  icons.beginFill(true);
  EXPECT_EQ(shell.what(icons.iconFor(u"\\\\server\\share\\doc.txt")),
            u"type:\\\\server\\share\\doc.txt");
  EXPECT_TRUE(shell.fileAsked.empty());

  shell.filesHaveIcons = false;
  const struct {
    std::u16string path;
    std::u16string icon;
  } cases[] = {
      {u"http://example.com/", u"type:dummy.html"},
      {u"https://example.com/", u"type:dummy.html"},
      {u"mailto:someone@example.com", u"type:dummy.eml"},
      {u"HTTP://example.com/x.htm", u"type:HTTP://example.com/x.htm"},
      {u"C:\\gone\\missing.doc", u"type:C:\\gone\\missing.doc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell.what(icons.iconFor(c.path)), c.icon) << test_support::toUtf8(c.path);
  }
  // Asked once, then kept for the path.
  const std::size_t asked = shell.fileAsked.size();
  icons.beginFill(true);
  icons.iconFor(u"C:\\gone\\missing.doc");
  EXPECT_EQ(shell.fileAsked.size(), asked);
}

// The shell finds a type's icon by the extension alone: files that are not
// there, or lie on a sleeping drive, ask for it once per type.
TEST(RowIconsTest, TypeIconsAreAskedOncePerExtension) {
  FakeShell shell;
  FakeProbe probe;
  probe.powered = {{u'd', false}};
  RowIconCache icons(shell, probe);
  shell.filesHaveIcons = false;
  icons.beginFill(true);
  HICON first = icons.iconFor(u"C:\\gone\\a.TXT");
  EXPECT_EQ(icons.iconFor(u"C:\\gone\\b.txt"), first);
  EXPECT_EQ(icons.iconFor(u"D:\\sleeping\\c.txt"), first);
  EXPECT_NE(icons.iconFor(u"C:\\gone\\d.doc"), first);
  EXPECT_NE(icons.iconFor(u"C:\\gone.dir\\noextension"), first);
  EXPECT_EQ(shell.typeAsked,
            (Texts{u"C:\\gone\\a.TXT", u"C:\\gone\\d.doc", u"C:\\gone.dir\\noextension"}));
  EXPECT_EQ(shell.fileAsked.size(), 4u);  // not the file on the sleeping drive
}

TEST(RowIconsTest, AllIsForgottenBeforeTheCacheGrowsTooLarge) {
  FakeShell shell;
  FakeProbe probe;
  RowIconCache icons(shell, probe);
  icons.beginFill(false);
  const auto path = [](std::size_t i) {
    const std::string digits = std::to_string(i);
    return u"C:\\f" + std::u16string(digits.begin(), digits.end());
  };
  for (std::size_t i = 0; i < RowIconCache::kMaxKept; ++i) icons.iconFor(path(i));
  icons.iconFor(path(0));
  EXPECT_EQ(shell.fileAsked.size(), RowIconCache::kMaxKept) << "kept until the limit";
  icons.iconFor(path(RowIconCache::kMaxKept));  // over the limit: everything goes
  icons.iconFor(path(0));
  EXPECT_EQ(shell.fileAsked.size(), RowIconCache::kMaxKept + 2);
}

TEST(RowIconsTest, IconForOnePathIsTheCallersAndSaysWhenItStoodIn) {
  FakeShell shell;
  FakeProbe probe;
  probe.powered = {{u'd', false}};
  DrivePowerCache drives(probe);
  bool standIn = false;
  HICON sleeping = iconForPath(u"D:\\a.exe", true, drives, shell, &standIn);
  EXPECT_EQ(shell.what(sleeping), u"type:D:\\a.exe");
  EXPECT_TRUE(standIn);
  EXPECT_TRUE(shell.fileAsked.empty());
  HICON awake = iconForPath(u"D:\\a.exe", false, drives, shell, &standIn);
  EXPECT_EQ(shell.what(awake), u"file:D:\\a.exe");
  EXPECT_FALSE(standIn);
  EXPECT_TRUE(DestroyIcon(sleeping));
  EXPECT_TRUE(DestroyIcon(awake));
}

TEST(RowIconsTest, SystemShellAndProbe) {
  SystemIconShell shell;
  HICON type = shell.typeIcon(u"dummy.html");
  EXPECT_NE(type, nullptr);
  if (type != nullptr) DestroyIcon(type);
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  HICON own = shell.fileIcon(std::u16string(reinterpret_cast<const char16_t*>(self)));
  EXPECT_NE(own, nullptr);
  if (own != nullptr) DestroyIcon(own);

  // A drive that can be asked and is in use is not asleep; one that does
  // not exist cannot be asked.
  SystemDrivePowerProbe probe;
  const std::optional<bool> c = probe.drivePowered(u'c');
  EXPECT_TRUE(!c.has_value() || *c);
  EXPECT_EQ(probe.drivePowered(u'*'), std::nullopt);
  DrivePowerCache drives(probe);
  EXPECT_FALSE(drives.driveSleeping(u'C'));
}

}  // namespace
