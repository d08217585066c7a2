// The editor's database against a plain model: random edit sequences over
// commands that share keywords, differ in case only or are exact
// duplicates, with the history order checked after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "keyword_manager/core/command_store.h"
#include "tests/filters/host/host_test_support.h"

namespace {

// What the store must hold: the commands in list order, each with its
// usages in the order they were read.
struct ModelUsage {
  std::u16string text;
  std::uint32_t time;
  bool operator==(const ModelUsage& o) const { return text == o.text && time == o.time; }
};
struct ModelCommand {
  CommandStore::Ref ref;
  Command fields;
  std::vector<ModelUsage> usages;
};

std::u16string pick(std::mt19937& random, const std::vector<std::u16string>& choices) {
  return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
}

// Few distinct values, so that equal keywords, case variants and exact
// duplicates are common.
Command randomCommand(std::mt19937& random) {
  return Command{pick(random, {u"", u"a", u"A", u"ab", u"aB", u"b", u"メモ"}),
                 pick(random, {u"", u"x", u"y"}), pick(random, {u"", u"-n"}),
                 pick(random, {u"", u"c", u"コメント"})};
}

class StoreModel {
 public:
  explicit StoreModel(std::mt19937& random) : random_(random) {
    FilterDatabase list;
    const int commands = std::uniform_int_distribution<int>(0, 12)(random_);
    for (int i = 0; i < commands; ++i) list.commands.push_back(randomCommand(random_));
    if (!list.commands.empty()) {
      const int usages = std::uniform_int_distribution<int>(0, 30)(random_);
      std::uniform_int_distribution<std::uint32_t> which(
          0, static_cast<std::uint32_t>(list.commands.size() - 1));
      for (int i = 0; i < usages; ++i) {
        list.history.push_back(ListedUsage{pick(random_, {u"a", u"b", u"x"}), which(random_),
                                           1000u + static_cast<std::uint32_t>(i)});
      }
      // As the list reader delivers it: sorted by command, file order kept.
      std::stable_sort(
          list.history.begin(), list.history.end(),
          [](const ListedUsage& a, const ListedUsage& b) { return a.command < b.command; });
    }
    store = CommandStore::fromList(list);
    const std::vector<CommandStore::Ref> refs = store.commands();
    for (std::size_t i = 0; i < refs.size(); ++i)
      model.push_back(ModelCommand{refs[i], list.commands[i], {}});
    for (const ListedUsage& u : list.history)
      model[u.command].usages.push_back(ModelUsage{u.text, u.time});
  }

  void step(std::string& log) {
    const int op = std::uniform_int_distribution<int>(0, 9)(random_);
    if (op <= 1 || model.empty()) {
      Command c = randomCommand(random_);
      model.push_back(ModelCommand{store.append(c), c, {}});
      log += "append ";
      return;
    }
    const std::size_t i = std::uniform_int_distribution<std::size_t>(0, model.size() - 1)(random_);
    if (op <= 6) {
      // Every field may change, one at a time or together.
      Command c = model[i].fields;
      const int fields = std::uniform_int_distribution<int>(1, 15)(random_);
      const Command fresh = randomCommand(random_);
      if (fields & 1) c.keyword = fresh.keyword;
      if (fields & 2) c.path = fresh.path;
      if (fields & 4) c.args = fresh.args;
      if (fields & 8) c.comment = fresh.comment;
      store.replace(model[i].ref, c.keyword, c.path, c.args, c.comment);
      model[i].fields = c;
      log += "replace ";
    } else if (op <= 8) {
      store.remove(model[i].ref);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
      log += "remove ";
    } else {
      // Several at once, one of them twice.
      std::vector<CommandStore::Ref> refs{model[i].ref, model[i].ref};
      const std::size_t j =
          std::uniform_int_distribution<std::size_t>(0, model.size() - 1)(random_);
      refs.push_back(model[j].ref);
      store.remove(refs);
      const std::size_t hi = std::max(i, j), lo = std::min(i, j);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(hi));
      if (lo != hi) model.erase(model.begin() + static_cast<std::ptrdiff_t>(lo));
      log += "remove-many ";
    }
  }

  // The store holds what the model holds, and its history is in order.
  void check(const std::string& log) const {
    ASSERT_TRUE(store.historyInOrder()) << "after " << log;
    ASSERT_EQ(model.size(), store.size()) << "after " << log;
    const FilterDatabase list = store.toList();
    std::size_t usages = 0;
    for (std::size_t i = 0; i < model.size(); ++i) {
      ASSERT_EQ(model[i].fields, list.commands[i]) << "command " << i << " after " << log;
      const auto block = store.historyOf(model[i].ref);
      std::vector<ModelUsage> found;
      for (std::size_t k = block.first; k < block.second; ++k) {
        const CommandStore::Usage& u = store.history()[k];
        ASSERT_TRUE(u.command == model[i].ref) << "a foreign entry in the block of command " << i;
        found.push_back(ModelUsage{u.text, u.time});
      }
      ASSERT_EQ(model[i].usages, found) << "usages of command " << i << " after " << log;
      usages += found.size();
    }
    ASSERT_EQ(usages, store.history().size()) << "entries without a command after " << log;
    for (const ListedUsage& u : list.history) ASSERT_LT(u.command, list.commands.size());
  }

  CommandStore store;
  std::vector<ModelCommand> model;

 private:
  std::mt19937& random_;
};

TEST(CommandStoreTest, RandomEditSequencesKeepEveryCommandsHistoryInOrder) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 300; ++round) {
    StoreModel m(random);
    std::string log = "load ";
    m.check(log);
    for (int step = 0; step < 40; ++step) {
      m.step(log);
      m.check(log);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// Path, args and comment decide the order too: changing only the comment of
// a command with history must move its block past the commands in between.
TEST(CommandStoreTest, ReplacingTheCommentAloneMovesTheBlock) {
  FilterDatabase list;
  list.commands = {{u"k", u"p", u"", u"a"}, {u"k", u"p", u"", u"m"}, {u"k", u"p", u"", u"z"}};
  list.history = {{u"first", 0, 1}, {u"second", 0, 2}, {u"middle", 1, 3}, {u"last", 2, 4}};
  CommandStore store = CommandStore::fromList(list);
  const std::vector<CommandStore::Ref> refs = store.commands();

  store.replace(refs[0], u"k", u"p", u"", u"zz");
  ASSERT_TRUE(store.historyInOrder());
  std::vector<std::u16string> texts;
  for (const auto& u : store.history()) texts.push_back(u.text);
  EXPECT_EQ((std::vector<std::u16string>{u"middle", u"last", u"first", u"second"}), texts);
  EXPECT_EQ(u"zz", refs[0]->comment);
}

TEST(CommandStoreTest, LoadOrdersTheHistoryByCommandWhateverTheFileOrder) {
  // Keywords in file order b, A, a: the history follows the command order
  // (case-insensitive first), not the file order.
  FilterDatabase list;
  list.commands = {{u"b", u"", u"", u""}, {u"A", u"", u"", u""}, {u"a", u"", u"", u""}};
  list.history = {{u"1", 0, 1}, {u"2", 1, 2}, {u"3", 2, 3}, {u"4", 2, 4}};
  const CommandStore store = CommandStore::fromList(list);
  ASSERT_TRUE(store.historyInOrder());
  std::vector<std::u16string> texts;
  for (const auto& u : store.history()) texts.push_back(u.text);
  EXPECT_EQ((std::vector<std::u16string>{u"2", u"3", u"4", u"1"}), texts);
  EXPECT_EQ(host_test::usageValues(list), host_test::usageValues(store.toList()));
  EXPECT_EQ(list.commands, store.toList().commands);
}

TEST(CommandStoreTest, AUsageOfAMissingCommandIsRefusedWhole) {
  FilterDatabase list;
  list.commands = {{u"a", u"", u"", u""}};
  list.history = {{u"x", 1, 1}};
  EXPECT_THROW(CommandStore::fromList(list), std::out_of_range);
}

TEST(CommandStoreTest, ClearAndClearHistory) {
  CommandStore store = CommandStore::fromList(host_test::sampleList());
  store.clearHistory();
  EXPECT_EQ(5u, store.size());
  EXPECT_TRUE(store.history().empty());
  store.clear();
  EXPECT_TRUE(store.empty());
  EXPECT_TRUE(store.toList().commands.empty());
}

// An id kept across edits finds its command or nothing, never another one:
// not after a removal, a clear, or a new content assigned (a file opened),
// whose commands are numbered from 0 again by their own store.
// What the close's question about unsaved changes goes by: every call that
// changed something counts, a call that changed nothing does not.
TEST(CommandStoreTest, TheChangeCountCountsRealChangesOnly) {
  CommandStore store = CommandStore::fromList(host_test::sampleList());
  const CommandStore::Ref first = store.commands().front();
  const Command same = *first;
  const struct {
    const char* what;
    std::function<void()> call;
    bool changes;
  } steps[] = {
      {"replace with the same fields",
       [&] { store.replace(first, same.keyword, same.path, same.args, same.comment); }, false},
      {"replace the comment",
       [&] { store.replace(first, same.keyword, same.path, same.args, u"new"); }, true},
      {"append",
       [&] {
         store.append(Command{u"k", u"p", u"", u""});
       },
       true},
      {"remove one", [&] { store.remove(store.commands().back()); }, true},
      {"remove none", [&] { store.remove(std::vector<CommandStore::Ref>{}); }, false},
      {"clear the history", [&] { store.clearHistory(); }, true},
      {"clear an empty history", [&] { store.clearHistory(); }, false},
      {"clear", [&] { store.clear(); }, true},
      {"clear an empty store", [&] { store.clear(); }, false},
      {"assign a new content", [&] { store = CommandStore::fromList(host_test::sampleList()); },
       true},
  };
  for (const auto& step : steps) {
    const std::uint64_t before = store.changes();
    step.call();
    EXPECT_EQ(step.changes, store.changes() != before) << step.what;
  }
}

TEST(CommandStoreTest, AnIdNeverNamesAnotherCommand) {
  CommandStore store = CommandStore::fromList(host_test::sampleList());
  std::vector<CommandStore::Id> ids;
  for (CommandStore::Ref ref : store.commands()) ids.push_back(store.idOf(ref));
  const auto keywordsOf = [](const std::vector<CommandStore::Ref>& refs) {
    std::vector<std::u16string> keywords;
    for (const CommandStore::Ref& ref : refs) keywords.push_back(ref->keyword);
    return keywords;
  };

  // In list order whatever order they are asked in.
  EXPECT_EQ((std::vector<std::u16string>{u"メモ", u"web"}),
            keywordsOf(store.find({ids[4], ids[1]})));
  store.remove(store.find({ids[1]}).front());
  const CommandStore::Ref added = store.append(Command{u"added", u"", u"", u""});
  EXPECT_EQ(std::vector<std::u16string>{u"web"}, keywordsOf(store.find({ids[4], ids[1]})));
  EXPECT_EQ(std::vector<std::u16string>{u"added"}, keywordsOf(store.find({store.idOf(added)})));

  std::vector<CommandStore::Id> seen = ids;
  seen.push_back(store.idOf(added));
  store = CommandStore::fromList(host_test::sampleList());
  EXPECT_TRUE(store.find(seen).empty()) << "an old id found a command of the new content";
  EXPECT_TRUE(store.historyInOrder());
  EXPECT_EQ(host_test::sampleList().commands, store.toList().commands);
  for (CommandStore::Ref ref : store.commands()) seen.push_back(store.idOf(ref));
  store.clear();
  store.append(Command{u"after clear", u"", u"", u""});
  EXPECT_TRUE(store.find(seen).empty());
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen.end(), std::unique(seen.begin(), seen.end())) << "an id given twice";
}

}  // namespace
