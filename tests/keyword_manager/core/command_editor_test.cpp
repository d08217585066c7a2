// Editing in the command list: when typed texts reach the database, new and
// deleted commands, and sorting that never reorders the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "keyword_manager/core/command_editor.h"
#include "keyword_manager/core/command_store.h"
#include "tests/filters/host/host_test_support.h"
#include "tests/keyword_manager/core/fake_edit_controls.h"
#include "utility/text/char_class.h"

namespace {

using Strings = std::vector<std::u16string>;

class CommandEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = CommandStore::fromList(host_test::sampleList());
    controls.editor = &editor;
    editor.fill();
  }
  Strings databaseKeywords() const {
    Strings out;
    for (const Command& c : store.toList().commands) out.push_back(c.keyword);
    return out;
  }

  CommandStore store;
  km_test::FakeEditControls controls;
  CommandEditor editor{store, controls};
};

TEST_F(CommandEditorTest, TypedTextsReachTheDatabaseWhenTheSelectionLeavesTheRow) {
  EXPECT_EQ(5u, controls.rows);
  EXPECT_FALSE(controls.editsEnabled);
  controls.click(1);
  EXPECT_TRUE(controls.editsEnabled);
  EXPECT_EQ(u"メモ", controls.edits[0]);
  EXPECT_EQ(1, editor.editedRow());

  controls.type(u"メモ帳", u"C:/Tools/memo2.exe", u"", u"新しい");
  EXPECT_EQ(u"メモ", editor.rowCommand(1)->keyword) << "written while typing";
  controls.click(3);
  const Command& written = *editor.rowCommand(1);
  EXPECT_EQ((Command{u"メモ帳", u"C:/Tools/memo2.exe", u"", u"新しい"}), written);
  EXPECT_EQ(std::vector<std::size_t>{1}, controls.refreshed);
  EXPECT_EQ(u"メモ帳", editor.cellText(1, CommandEditor::kKeyword));
  EXPECT_EQ(u"notepad", controls.edits[0]);
  EXPECT_TRUE(store.historyInOrder());
  // The command kept its usage.
  const auto block = store.historyOf(editor.rowCommand(1));
  ASSERT_EQ(1u, block.second - block.first);
  EXPECT_EQ(u"メ", store.history()[block.first].text);
}

TEST_F(CommandEditorTest, ASecondSelectedRowWritesBackAndEmptiesTheFields) {
  controls.click(0);
  controls.type(u"edited", u"p", u"a", u"c");
  controls.ctrlClick(2);
  EXPECT_EQ(u"edited", editor.rowCommand(0)->keyword);
  EXPECT_FALSE(controls.editsEnabled);
  EXPECT_EQ(u"", controls.edits[0]);
  EXPECT_EQ(-1, editor.editedRow());
}

TEST_F(CommandEditorTest, CommitWritesWithoutASelectionChange) {
  controls.click(4);
  controls.type(u"web2", u"https://example.org/", u"", u"");
  editor.commit();
  EXPECT_EQ(u"web2", editor.rowCommand(4)->keyword);
  EXPECT_EQ(4, editor.editedRow());
  EXPECT_EQ(u"web2", controls.edits[0]);
}

TEST_F(CommandEditorTest, NewCommandsGoToTheEndAndAreSelected) {
  controls.click(0);
  controls.type(u"typed", u"", u"", u"");
  editor.newCommand();
  editor.newCommand();
  EXPECT_EQ(u"typed", editor.rowCommand(0)->keyword) << "the edited row is written back first";
  EXPECT_EQ(7u, store.size());
  EXPECT_EQ(
      (Strings{u"typed", u"メモ", u"Calc", u"notepad", u"web", u"新規コマンド", u"新規コマンド"}),
      databaseKeywords());
  EXPECT_EQ(std::set<std::size_t>{6}, controls.selected);
  EXPECT_EQ(6, editor.editedRow());
  EXPECT_EQ(u"新規コマンド", controls.edits[0]);

  // After a sort too.
  editor.sortBy(CommandEditor::kPath);
  editor.newCommand();
  EXPECT_EQ(8u, controls.rows);
  EXPECT_EQ(u"新規コマンド", editor.cellText(7, CommandEditor::kKeyword));
  EXPECT_EQ(u"", editor.cellText(7, CommandEditor::kPath));
}

TEST_F(CommandEditorTest, DeletingSelectedRowsRemovesTheirCommandsAndHistory) {
  controls.click(1);
  controls.ctrlClick(2);
  controls.ctrlClick(3);
  editor.deleteSelected();
  EXPECT_EQ((Strings{u"notepad", u"web"}), databaseKeywords());
  EXPECT_EQ((Strings{u"notepad", u"web"}), controls.keywords());
  EXPECT_EQ(3u, store.history().size());
  EXPECT_TRUE(store.historyInOrder());
  EXPECT_FALSE(controls.editsEnabled);

  // The edits of a deleted row are dropped.
  controls.click(0);
  controls.type(u"never written", u"", u"", u"");
  editor.deleteSelected();
  EXPECT_EQ(Strings{u"web"}, databaseKeywords());
}

TEST_F(CommandEditorTest, SortingAlternatesAndNeverReordersTheDatabase) {
  const Strings listOrder = databaseKeywords();
  controls.click(1);  // メモ, edited
  controls.type(u"メモ", u"C:/Tools/memo.exe", u"-n", u"typed before the sort");

  // Right after start the keyword column counts as sorted: descending.
  editor.sortBy(CommandEditor::kKeyword);
  EXPECT_EQ((Strings{u"メモ", u"web", u"notepad", u"notepad", u"Calc"}), controls.keywords());
  EXPECT_EQ(CommandEditor::kNoColumn, editor.lastSortedColumn());
  EXPECT_EQ(u"typed before the sort", editor.rowCommand(0)->comment) << "sorting commits first";
  // The selection moved with its row.
  EXPECT_EQ(std::set<std::size_t>{0}, controls.selected);
  EXPECT_EQ(0, editor.editedRow());

  editor.sortBy(CommandEditor::kKeyword);
  EXPECT_EQ((Strings{u"Calc", u"notepad", u"notepad", u"web", u"メモ"}), controls.keywords());
  EXPECT_EQ(std::set<std::size_t>{4}, controls.selected);

  editor.sortBy(CommandEditor::kPath);
  EXPECT_EQ((Strings{u"メモ", u"Calc", u"notepad", u"notepad", u"web"}), controls.keywords());
  EXPECT_EQ(CommandEditor::kPath, editor.lastSortedColumn());
  EXPECT_EQ(listOrder, databaseKeywords());

  // Editing after the sort writes to the command under the row.
  controls.click(1);
  controls.type(u"Calculator", u"C:/Windows/calc.exe", u"", u"電卓");
  controls.click(0);
  EXPECT_EQ((Strings{u"notepad", u"メモ", u"Calculator", u"notepad", u"web"}), databaseKeywords());
}

// The list's sort against a plain stable sort of the same rows, on texts
// made to share beginnings, differ in case only, repeat, and be prefixes of
// each other.
TEST(CommandEditorSortTest, MatchesAStableSortByTheColumn) {
  std::mt19937 random(7);
  const std::u16string pieces[] = {u"",     u"a", u"A", u"ab", u"C:/Program Files/",
                                   u"メモ", u"z", u"Z/"};
  const auto text = [&] {
    std::u16string t;
    for (int n = std::uniform_int_distribution<int>(0, 4)(random); n > 0; --n) {
      t += pieces[std::uniform_int_distribution<int>(0, 7)(random)];
    }
    return t;
  };
  for (int round = 0; round < 40; ++round) {
    FilterDatabase list;
    const int rows = std::uniform_int_distribution<int>(0, 300)(random);
    for (int i = 0; i < rows; ++i) list.commands.push_back({text(), text(), text(), text()});
    CommandStore store = CommandStore::fromList(list);
    km_test::FakeEditControls controls;
    CommandEditor editor(store, controls);
    controls.editor = &editor;
    editor.fill();
    for (int column : {0, 0, 1, 2, 2, 3, 1, 1}) {
      std::vector<const Command*> expected;
      for (std::size_t r = 0; r < editor.rowCount(); ++r)
        expected.push_back(&*editor.rowCommand(r));
      const bool descending = column == editor.lastSortedColumn();
      const auto key = [column](const Command* c) -> const std::u16string& {
        return column == 0   ? c->keyword
               : column == 1 ? c->path
               : column == 2 ? c->args
                             : c->comment;
      };
      std::stable_sort(expected.begin(), expected.end(), [&](const Command* a, const Command* b) {
        const int c =
            column == 0 ? tansy::compareNoCase(a->keyword, b->keyword) : key(a).compare(key(b));
        return descending ? c > 0 : c < 0;
      });
      editor.sortBy(column);
      for (std::size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(expected[r], &*editor.rowCommand(r))
            << "row " << r << " of " << expected.size() << ", column " << column
            << (descending ? " descending" : "");
      }
    }
  }
}

// The health check's results name commands by id; selecting them finds the
// rows that show them now, after a sort and a deletion.
TEST_F(CommandEditorTest, SelectingCommandsByIdFindsTheirRowsWhereverTheyAre) {
  std::vector<CommandStore::Id> ids;
  for (CommandStore::Ref ref : store.commands()) ids.push_back(store.idOf(ref));
  controls.click(1);  // メモ, edited
  controls.type(u"メモ帳", u"C:/Tools/memo.exe", u"-n", u"");
  editor.sortBy(CommandEditor::kPath);  // メモ, Calc, notepad, notepad, web
  controls.click(4);
  editor.deleteSelected();  // web goes

  EXPECT_EQ((std::vector<std::size_t>{0, 2}), editor.selectCommands({ids[0], ids[1], ids[4]}));
  EXPECT_EQ((std::set<std::size_t>{0, 2}), controls.selected);
  EXPECT_EQ(u"メモ帳", editor.rowCommand(0)->keyword) << "the edit was lost";
  EXPECT_EQ((Command{u"notepad", u"C:/Windows/notepad.exe", u"", u"エディタ"}),
            *editor.rowCommand(2));
  EXPECT_FALSE(controls.editsEnabled);

  // The edited row is written back by a selection by id too.
  editor.selectCommands({ids[2]});
  EXPECT_EQ(std::set<std::size_t>{1}, controls.selected);
  controls.type(u"電卓", u"C:/Windows/calc.exe", u"", u"");
  editor.selectCommands({ids[3]});
  EXPECT_EQ(u"電卓", editor.rowCommand(1)->keyword);
  EXPECT_EQ(std::set<std::size_t>{3}, controls.selected);

  // Only gone commands: the selection stays.
  EXPECT_TRUE(editor.selectCommands({ids[4]}).empty());
  EXPECT_EQ(std::set<std::size_t>{3}, controls.selected);
}

TEST_F(CommandEditorTest, FillAndReleaseStartWithoutAnEditedRow) {
  controls.click(2);
  editor.releaseRows();
  EXPECT_EQ(0u, controls.rows);
  EXPECT_EQ(0u, editor.rowCount());
  EXPECT_EQ(-1, editor.editedRow());
  EXPECT_FALSE(controls.editsEnabled);
  editor.fill();
  EXPECT_EQ(5u, controls.rows);
}

}  // namespace
