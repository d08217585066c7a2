// The recently used files and the entries of their menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyword_manager/core/file_history.h"

namespace {

std::u16string path(int i) {
  return u"C:/data/file" + std::u16string(1, static_cast<char16_t>(u'A' + i)) + u".xml";
}

FileHistoryItem item(const std::u16string& path, std::uint32_t version = 0xFF01,
                     std::u16string name = {}) {
  return FileHistoryItem{path, version, std::move(name)};
}

std::vector<std::u16string> paths(const FileHistory& history) {
  std::vector<std::u16string> out;
  for (const auto& item : history.items) out.push_back(item.path);
  return out;
}

TEST(FileHistoryTest, TheSameFileTwiceIsOneItemNowTheNewest) {
  FileHistory history;
  history.add(item(path(0), 0x201));
  history.add(item(path(1), 0, u"XML"));
  history.add(item(path(0), 0, u"XML"));
  EXPECT_EQ((std::vector<std::u16string>{path(1), path(0)}), paths(history));
  EXPECT_EQ(u"XML", history.items.back().type_name);
  // Paths compare by code units: another case is another file.
  history.add(item(u"C:/DATA/FILEA.XML"));
  EXPECT_EQ(3u, history.items.size());
}

// The command line gives backslashes, a history of an older run may hold
// "/": one file, one item, with the path as it came last.
TEST(FileHistoryTest, EitherSeparatorNamesTheSameFile) {
  FileHistory history;
  history.add(item(u"C:/data/db.ruvo_bin_10"));
  history.add(item(u"C:\\data\\other.xml"));
  history.add(item(u"C:\\data\\db.ruvo_bin_10", 0x201));
  EXPECT_EQ((std::vector<std::u16string>{u"C:\\data\\other.xml", u"C:\\data\\db.ruvo_bin_10"}),
            paths(history));
  history.add(item(u"C:/data/other.xml"));
  EXPECT_EQ((std::vector<std::u16string>{u"C:\\data\\db.ruvo_bin_10", u"C:/data/other.xml"}),
            paths(history));
  const struct {
    const char16_t* a;
    const char16_t* b;
    bool same;
  } cases[] = {
      {u"C:/a/b.xml", u"C:\\a\\b.xml", true}, {u"C:/a/b.xml", u"C:/a\\b.xml", true},
      {u"C:/a/b.xml", u"C:/A/b.xml", false},  {u"C:/a/b.xml", u"C:/a/b.xm", false},
      {u"C:/a/b.xml", u"C:/a_b.xml", false},  {u"//server/x", u"\\\\server\\x", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.same, FileHistory::samePath(c.a, c.b))
        << testing::PrintToString(std::u16string(c.a)) << " / "
        << testing::PrintToString(std::u16string(c.b));
}

TEST(FileHistoryTest, AFullHistoryDropsTheOldestOne) {
  FileHistory history;
  for (int i = 0; i < 32; ++i) history.add(item(path(i)));
  EXPECT_EQ(32u, history.items.size());
  history.add(item(path(40)));
  EXPECT_EQ(32u, history.items.size());
  EXPECT_EQ(path(1), history.items.front().path);
  EXPECT_EQ(path(40), history.items.back().path);

  // Only one goes, even when the file held more than the limit.
  FileHistory over;
  for (int i = 0; i < 5; ++i) over.items.push_back(item(path(i)));
  over.maxHistoryCount = 2;
  over.add(item(path(9)));
  EXPECT_EQ((std::vector<std::u16string>{path(1), path(2), path(3), path(4), path(9)}),
            paths(over));

  // A limit of 0 keeps one item.
  FileHistory zero;
  zero.maxHistoryCount = 0;
  zero.add(item(path(0)));
  zero.add(item(path(1)));
  EXPECT_EQ(std::vector<std::u16string>{path(1)}, paths(zero));
}

TEST(FileHistoryTest, MenuShowsTheNewestFirstWithMnemonics) {
  FileHistory history;
  for (int i = 0; i < 11; ++i) history.add(item(path(i)));
  std::vector<RecentFileEntry> entries = history.menuEntries();
  ASSERT_EQ(10u, entries.size());
  EXPECT_EQ(path(10) + u"(&0)", entries[0].text);
  EXPECT_EQ(4096u, entries[0].command);
  EXPECT_EQ(path(1) + u"(&9)", entries[9].text);
  EXPECT_EQ(4105u, entries[9].command);

  history.maxMenuCount = 12;
  history.add(item(path(11)));
  entries = history.menuEntries();
  ASSERT_EQ(12u, entries.size());
  EXPECT_EQ(path(1) + u"(&0)", entries[10].text);
  EXPECT_EQ(path(0) + u"(&A)", entries[11].text);
  EXPECT_EQ(path(11), history.menuItem(0)->path);
  EXPECT_EQ(nullptr, history.menuItem(12));
}

TEST(FileHistoryTest, MnemonicSuffixes) {
  const std::pair<std::size_t, const char16_t*> cases[] = {
      {0, u"(&0)"},  {9, u"(&9)"}, {10, u"(&0)"}, {11, u"(&A)"},
      {36, u"(&Z)"}, {37, u""},    {500, u""}};
  for (const auto& c : cases)
    EXPECT_EQ(c.second, FileHistory::mnemonicSuffix(c.first)) << "place " << c.first;
}

TEST(FileHistoryTest, TheMenuNeverShowsMoreThanAThousand) {
  FileHistory history;
  history.maxHistoryCount = 5000;
  history.maxMenuCount = 4000000000u;
  for (int i = 0; i < 1200; ++i)
    history.items.push_back(item(u"f" + std::u16string(1, static_cast<char16_t>(i))));
  EXPECT_EQ(1000u, history.menuCount());
  EXPECT_EQ(1000u, history.menuEntries().size());
  EXPECT_EQ(4096u + 999u, history.menuEntries().back().command);
  EXPECT_EQ(1200u, history.items.size());
  EXPECT_TRUE(FileHistory().menuEntries().empty());
}

}  // namespace
