// Shortcut expansion over shortcuts that exist only in a table: which
// commands get a proposal, what it proposes, and how the accepted ones reach
// the database with their usage history.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "keyword_manager/core/shortcut_expansion.h"
#include "utility/exception.h"

namespace {

class FakeShortcuts : public ShortcutReader {
 public:
  std::map<std::u16string, ShortcutLink> links;
  std::map<std::u16string, std::u16string> urls;
  std::vector<std::u16string> asked;

  ShortcutLink readLink(const std::u16string& path) override {
    asked.push_back(path);
    const auto found = links.find(path);
    if (found == links.end())
      throw tansy::Exception(u"ショートカットファイルの読み込みに失敗しました。");
    return found->second;
  }
  std::u16string readUrl(const std::u16string& path) override {
    asked.push_back(path);
    const auto found = urls.find(path);
    if (found == urls.end())
      throw tansy::Exception(u"インターネットショートカットの解析に失敗しました。");
    return found->second;
  }
};

ShortcutLink editorLink() {
  ShortcutLink link;
  link.targetPath = u"C:\\Program Files\\Ed\\ed.exe";
  link.workingDirectory = u"C:\\Program Files\\Ed\\";
  link.arguments = u"/n";
  link.description = u"Editor";
  link.showCommand = kShowNormal;
  return link;
}

struct Proposed {
  std::u16string path, args, comment;
  bool operator==(const Proposed& o) const {
    return path == o.path && args == o.args && comment == o.comment;
  }
};
void PrintTo(const Proposed& p, std::ostream* os) {
  *os << "{" << testing::PrintToString(p.path) << ", " << testing::PrintToString(p.args) << ", "
      << testing::PrintToString(p.comment) << "}";
}

class ShortcutExpansionTest : public ::testing::Test {
 protected:
  CommandStore::Ref add(std::u16string path, std::u16string args = u"",
                        std::u16string comment = u"") {
    return store.append(Command{u"cmd", std::move(path), std::move(args), std::move(comment)});
  }
  std::optional<Proposed> propose(CommandStore::Ref command) {
    const auto p = proposeExpansion(command, shortcuts);
    if (!p) return std::nullopt;
    EXPECT_TRUE(p->command == command);
    return Proposed{p->path, p->args, p->comment};
  }

  CommandStore store;
  FakeShortcuts shortcuts;
};

TEST_F(ShortcutExpansionTest, AShortcutThatRunsItsProgramInItsFolderIsProposed) {
  shortcuts.links[u"C:\\Tools\\editor.lnk"] = editorLink();
  // Its arguments go first; its description becomes the empty comment.
  EXPECT_EQ((Proposed{u"C:\\Program Files\\Ed\\ed.exe", u"/n -x", u"Editor"}),
            propose(add(u"C:/Tools/editor.lnk", u"-x", u"")));
  // A space also before empty args; a comment of white space counts as none;
  // a real comment stays.
  EXPECT_EQ((Proposed{u"C:\\Program Files\\Ed\\ed.exe", u"/n ", u"Editor"}),
            propose(add(u"C:/Tools/editor.lnk", u"", u" \t\u3000")));
  EXPECT_EQ((Proposed{u"C:\\Program Files\\Ed\\ed.exe", u"/n ", u""}),
            propose(add(u"C:/Tools/editor.lnk", u"", u"mine")));
  // The shortcut is read with backslashes.
  EXPECT_EQ(u"C:\\Tools\\editor.lnk", shortcuts.asked.back());

  // Without arguments the command's args stay; the folder compares without
  // regard to case and to the trailing separator; the extension in any case.
  ShortcutLink plain = editorLink();
  plain.arguments.clear();
  plain.workingDirectory = u"c:/program files/ED";
  shortcuts.links[u"C:\\Tools\\Plain.LNK"] = plain;
  EXPECT_EQ((Proposed{u"C:\\Program Files\\Ed\\ed.exe", u"", u"Editor"}),
            propose(add(u"C:/Tools/Plain.LNK", u"-x")));
}

TEST_F(ShortcutExpansionTest, ShortcutsThatWouldRunDifferentlyOrCannotBeReadAreNotProposed) {
  const auto variant = [](void (*change)(ShortcutLink&)) {
    ShortcutLink link = editorLink();
    change(link);
    return link;
  };
  shortcuts.links[u"C:\\other-folder.lnk"] =
      variant([](ShortcutLink& l) { l.workingDirectory = u"C:\\Temp"; });
  shortcuts.links[u"C:\\maximised.lnk"] = variant([](ShortcutLink& l) { l.showCommand = 3; });
  shortcuts.links[u"C:\\minimised.lnk"] = variant([](ShortcutLink& l) { l.showCommand = 7; });
  shortcuts.links[u"C:\\namespace.lnk"] = variant([](ShortcutLink& l) {
    l.targetPath.clear();
    l.workingDirectory.clear();
  });
  shortcuts.links[u"C:\\cut.lnk"] = variant([](ShortcutLink& l) { l.complete = false; });
  shortcuts.urls[u"C:/empty.url"] = u"";
  for (const char16_t* path :
       {u"C:/other-folder.lnk", u"C:/maximised.lnk", u"C:/minimised.lnk", u"C:/namespace.lnk",
        u"C:/cut.lnk", u"C:/missing.lnk", u"C:/missing.url", u"C:/empty.url", u"C:/Tools/ed.exe",
        u"C:/Tools/lnk", u"C:/a.lnk/b", u"C:/x.lnkk", u""}) {
    EXPECT_FALSE(propose(add(path))) << testing::PrintToString(std::u16string(path));
  }
  // Only the shortcut extensions were opened.
  EXPECT_EQ(8u, shortcuts.asked.size());
}

TEST_F(ShortcutExpansionTest, AnInternetShortcutGivesItsUrlAndLeavesArgsAndComment) {
  shortcuts.urls[u"C:/Links/site.URL"] = u"https://example.com/";
  EXPECT_EQ((Proposed{u"https://example.com/", u"", u""}),
            propose(add(u"C:/Links/site.URL", u"-a", u"")));
  // Read as the command has it, with "/".
  EXPECT_EQ(u"C:/Links/site.URL", shortcuts.asked.back());
}

TEST_F(ShortcutExpansionTest, AcceptedProposalsMoveTheHistoryWithTheirCommands) {
  // Three commands share a keyword: their paths decide their places in the
  // history order, and the expanded one's path moves it past the others.
  FilterDatabase list;
  list.commands = {{u"ed", u"C:/Tools/editor.lnk", u"-x", u""},
                   {u"ed", u"C:/B/b.exe", u"", u""},
                   {u"web", u"C:/Links/site.url", u"", u"keep"},
                   {u"ed", u"C:/Tools/gone.lnk", u"", u""}};
  list.history = {{u"e", 0, 100}, {u"ed", 0, 200}, {u"e", 1, 300}, {u"w", 2, 400}, {u"g", 3, 500}};
  store = CommandStore::fromList(list);
  shortcuts.links[u"C:\\Tools\\editor.lnk"] = editorLink();
  shortcuts.urls[u"C:/Links/site.url"] = u"https://example.com/";

  const std::vector<CommandStore::Ref> all = store.commands();
  ExpansionTable table(proposeExpansions(all, shortcuts));
  ASSERT_EQ(2u, table.size());
  EXPECT_TRUE(table.proposals()[0].command == all[0]);
  EXPECT_TRUE(table.proposals()[1].command == all[2]);
  EXPECT_EQ((std::array<std::u16string, ExpansionTable::kColumns>{
                u"ed", u"C:/Tools/editor.lnk", u"-x", u"", u"C:\\Program Files\\Ed\\ed.exe",
                u"/n -x", u"Editor"}),
            table.cells(0));
  EXPECT_EQ(u"C:/Tools/editor.lnk\r\n-x", table.beforeText(0));
  EXPECT_EQ(u"C:\\Program Files\\Ed\\ed.exe\r\n/n -x", table.afterText(0));
  // Unchanged args show the current ones after the change.
  EXPECT_EQ(u"https://example.com/\r\n", table.afterText(1));

  table.apply(store, {0, 1});
  EXPECT_TRUE(store.historyInOrder());
  EXPECT_EQ((Command{u"ed", u"C:\\Program Files\\Ed\\ed.exe", u"/n -x", u"Editor"}), *all[0]);
  EXPECT_EQ((Command{u"web", u"https://example.com/", u"", u"keep"}), *all[2]);
  const auto block = store.historyOf(all[0]);
  ASSERT_EQ(2u, block.second - block.first);
  EXPECT_EQ(u"e", store.history()[block.first].text);
  EXPECT_EQ(100u, store.history()[block.first].time);
  EXPECT_EQ(u"ed", store.history()[block.first + 1].text);
  const auto web = store.historyOf(all[2]);
  EXPECT_EQ(1u, web.second - web.first);
  EXPECT_EQ(4u, store.size());
}

TEST_F(ShortcutExpansionTest, TheTableSortsByColumnAndClicksToggleTheDirection) {
  shortcuts.urls[u"b.url"] = u"x";
  shortcuts.urls[u"a.url"] = u"y";
  std::vector<CommandStore::Ref> commands = {store.append({u"beta", u"b.url", u"", u""}),
                                             store.append({u"Alpha", u"a.url", u"", u""})};
  ExpansionTable table(proposeExpansions(commands, shortcuts));
  ASSERT_EQ(2u, table.size());
  // The keyword without regard to case, paths by code units.
  EXPECT_GT(table.compare(ExpansionTable::kKeyword, 0, 1), 0);
  EXPECT_GT(table.compare(ExpansionTable::kOldPath, 0, 1), 0);
  EXPECT_LT(table.compare(ExpansionTable::kNewPath, 0, 1), 0);
  EXPECT_EQ(0, table.compare(ExpansionTable::kNewArgs, 0, 1));

  EXPECT_EQ(-1, table.lastSortedColumn());
  EXPECT_FALSE(table.sortDescending(5));
  EXPECT_TRUE(table.sortDescending(5));
  EXPECT_EQ(-1, table.lastSortedColumn());
  EXPECT_FALSE(table.sortDescending(5));
  EXPECT_FALSE(table.sortDescending(0));
  EXPECT_EQ(0, table.lastSortedColumn());
}

}  // namespace
