#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "command_db/command_database.h"
#include "tests/command_db/db_test_support.h"

namespace {

using db_test::indexOf;
using db_test::ManualClock;

// One step of a scenario: add a command (keyword), record a usage (text,
// keyword of the command, clock time), or merge.
struct Step {
  enum Kind { Add, Use, Merge } kind;
  std::u16string keyword;
  std::u16string text;
  tansy::TimeStamp now = 0;
};
Step add(std::u16string keyword) { return {Step::Add, std::move(keyword), u"", 0}; }
Step use(std::u16string text, std::u16string keyword, tansy::TimeStamp now) {
  return {Step::Use, std::move(keyword), std::move(text), now};
}
Step merge() { return {Step::Merge, u"", u"", 0}; }

// (text, keyword of the command, time), in table order.
using Usage = std::tuple<std::u16string, std::u16string, tansy::TimeStamp>;

struct Scenario {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::u16string> keywords;  // the table, in order
  std::vector<Usage> saved;
  std::vector<Usage> pending;  // by text, newest first
};

std::vector<Usage> savedOf(const CommandDatabase& db) {
  std::vector<Usage> out;
  for (std::uint32_t i = 0; i < db.historyCount(); ++i) {
    out.emplace_back(db.historyText(i), db.keyword(db.historyRecord(i).command),
                     db.historyRecord(i).time);
  }
  return out;
}

std::vector<Usage> pendingOf(const CommandDatabase& db) {
  std::vector<Usage> out;
  for (const auto& group : db.pendingHistory()) {
    for (const auto& u : group.second) out.emplace_back(group.first, db.keyword(u.command), u.time);
  }
  return out;
}

const Scenario kScenarios[] = {
    {"keywordsOrderByLowerCaseThenByCodeUnits",
     {add(u"abd"), add(u"ABC"), add(u"Abc")},
     {u"ABC", u"Abc", u"abd"},
     {},
     {}},
    {"addingInFrontKeepsHistoryOnItsCommands",
     {add(u"m"), add(u"z"), use(u"x", u"m", 5000), use(u"x", u"z", 5001), merge(),
      use(u"y", u"z", 5002), add(u"a"), add(u"n")},
     {u"a", u"m", u"n", u"z"},
     {{u"x", u"z", 5001}, {u"x", u"m", 5000}},
     {{u"y", u"z", 5002}}},
    {"usagesInOneSecondGetIncreasingStamps",
     {add(u"a"), add(u"b"), use(u"t", u"a", 2000), use(u"t", u"b", 2000), use(u"u", u"a", 1500)},
     {u"a", u"b"},
     {},
     {{u"t", u"b", 2001}, {u"t", u"a", 2000}, {u"u", u"a", 2002}}},
    {"sameTextAndCommandTwiceKeepsTheNewer",
     {add(u"a"), use(u"t", u"a", 2000), use(u"t", u"a", 3000)},
     {u"a"},
     {},
     {{u"t", u"a", 3000}}},
    {"pendingEntryReplacesSavedOneAtMerge",
     {add(u"a"), add(u"b"), use(u"t", u"a", 2000), use(u"t", u"b", 2001), merge(),
      use(u"t", u"a", 3000), merge()},
     {u"a", u"b"},
     {{u"t", u"a", 3000}, {u"t", u"b", 2001}},
     {}},
    {"mergeInterleavesTextsInOrder",
     {add(u"a"), use(u"m", u"a", 2000), use(u"c", u"a", 2001), merge(), use(u"b", u"a", 2002),
      use(u"n", u"a", 2003), use(u"z", u"a", 2004), merge()},
     {u"a"},
     {{u"b", u"a", 2002},
      {u"c", u"a", 2001},
      {u"m", u"a", 2000},
      {u"n", u"a", 2003},
      {u"z", u"a", 2004}},
     {}},
    {"identicalCommandsAreBothStored", {add(u"dup"), add(u"dup")}, {u"dup", u"dup"}, {}, {}},
};

class ScenarioTest : public testing::TestWithParam<Scenario> {};

TEST_P(ScenarioTest, EndsInTheExpectedTablesAndKeepsInvariants) {
  const Scenario& s = GetParam();
  ManualClock time;
  CommandDatabase db(time.clock());
  for (const Step& step : s.steps) {
    switch (step.kind) {
      case Step::Add:
        db.addCommand({step.keyword, u"path/" + step.keyword, u"", u""});
        break;
      case Step::Use:
        *time.now = step.now;
        db.recordUsage(step.text, indexOf(db, step.keyword));
        break;
      case Step::Merge:
        db.mergePendingHistory();
        break;
    }
    db_test::expectInvariants(db);
  }
  std::vector<std::u16string> keywords;
  for (std::uint32_t i = 0; i < db.commandCount(); ++i) {
    keywords.emplace_back(db.keyword(i));
    EXPECT_EQ(db.path(i), u"path/" + keywords.back());  // records still name their own strings
  }
  EXPECT_EQ(keywords, s.keywords);
  EXPECT_EQ(savedOf(db), s.saved);
  EXPECT_EQ(pendingOf(db), s.pending);
}

INSTANTIATE_TEST_SUITE_P(Table, ScenarioTest, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                           return info.param.name;
                         });

TEST(CommandDatabase, AddingKnownStringsOnlyInsertsTheRecord) {
  CommandDatabase db;
  db.addCommand({u"Tool", u"tool", u"", u"x"});
  const std::vector<char16_t> pool = db.tables().commandPool.units();
  db.addCommand({u"tool", u"x", u"Tool", u""});
  EXPECT_EQ(db.tables().commandPool.units(), pool);
  EXPECT_EQ(db.commandCount(), 2u);
  db_test::expectInvariants(db);
}

TEST(CommandDatabase, OneCommandGivesThePoolOfTheFileExample) {
  CommandDatabase db;
  db.addCommand({u"A", u"x", u"", u""});
  EXPECT_EQ(db.tables().commandPool.units(), (std::vector<char16_t>{0, u'A', 0, u'a', 0, u'x', 0}));
  const CommandRecord& r = db.record(0);
  EXPECT_EQ(std::vector<std::uint32_t>({r.keyword, r.lowerKeyword, r.path, r.args, r.comment}),
            std::vector<std::uint32_t>({1, 3, 5, 0, 0}));
}

TEST(CommandDatabase, MergeWithNothingPendingChangesNothing) {
  ManualClock time;
  CommandDatabase db(time.clock());
  db.addCommand({u"a", u"", u"", u""});
  db.recordUsage(u"t", 0);
  db.mergePendingHistory();
  const std::vector<char16_t> pool = db.tables().historyPool.units();
  const char16_t* before = db.tables().historyPool.units().data();
  db.mergePendingHistory();
  EXPECT_EQ(db.tables().historyPool.units(), pool);
  EXPECT_EQ(db.tables().historyPool.units().data(), before);
}

TEST(CommandDatabase, FieldsAreCutAtAnEmbeddedNul) {
  CommandDatabase db;
  db.addCommand({std::u16string(u"ab\0cd", 5), u"p", u"", u""});
  EXPECT_EQ(db.keyword(0), u"ab");
  db_test::expectInvariants(db);
}

TEST(CommandDatabase, UsageOfAMissingCommandIsRefused) {
  CommandDatabase db;
  EXPECT_THROW(db.recordUsage(u"t", 0), std::out_of_range);
  EXPECT_TRUE(db.pendingHistory().empty());
}

TEST(CommandDatabase, LookupsFindKeywordsAndHistory) {
  ManualClock time;
  CommandDatabase db(time.clock());
  for (const char16_t* k : {u"b", u"ab", u"abc", u"c"}) db.addCommand({k, u"", u"", u""});
  EXPECT_EQ(db.lowerBoundKeyword(u"ab"), 0u);
  EXPECT_EQ(db.lowerBoundKeyword(u"abd"), 2u);
  EXPECT_EQ(db.lowerBoundKeyword(u"d"), 4u);
  db.recordUsage(u"x", 1);
  db.recordUsage(u"y", 2);
  db.recordUsage(u"y", 3);
  db.mergePendingHistory();
  EXPECT_EQ(db.savedHistoryRange(u"y"), std::make_pair(1u, 3u));
  EXPECT_EQ(db.savedHistoryRange(u"xa"), std::make_pair(1u, 1u));
  db.recordUsage(u"x", 0);
  ASSERT_EQ(db.pendingUsages(u"x").size(), 1u);
  EXPECT_TRUE(db.pendingUsages(u"y").empty());
}

TEST(CommandDatabase, ClearKeepsLastTime) {
  ManualClock time;
  CommandDatabase db(time.clock());
  db.addCommand({u"a", u"", u"", u""});
  db.recordUsage(u"t", 0);
  const tansy::TimeStamp last = db.lastTime();
  db.clear();
  EXPECT_EQ(db.commandCount(), 0u);
  EXPECT_TRUE(db.pendingHistory().empty());
  EXPECT_EQ(db.lastTime(), last);
}

// Forgetting one learned choice: every usage of the pair goes, saved and
// pending; the command's usages from other texts and the text's usages of
// other commands stay; a text nobody uses any more leaves the pool, so the
// file written afterwards holds nothing of the pair.
TEST(CommandDatabase, ForgettingAPairRemovesItsUsagesOnly) {
  ManualClock time;
  CommandDatabase db(time.clock());
  for (const char16_t* k : {u"a", u"b"}) db.addCommand({k, u"", u"", u""});
  db.recordUsage(u"x", 0);
  db.recordUsage(u"x", 1);
  db.recordUsage(u"y", 0);
  db.recordUsage(u"z", 0);
  db.mergePendingHistory();
  db.recordUsage(u"x", 0);  // pending too

  EXPECT_TRUE(db.forgetUsages(u"x", 0));
  EXPECT_TRUE(db.pendingUsages(u"x").empty());
  std::vector<std::pair<std::u16string, std::uint32_t>> left;
  for (std::uint32_t i = 0; i < db.historyCount(); ++i) {
    left.emplace_back(db.historyText(i), db.historyRecord(i).command);
  }
  EXPECT_EQ(left, (std::vector<std::pair<std::u16string, std::uint32_t>>{
                      {u"x", 1}, {u"y", 0}, {u"z", 0}}));
  db_test::expectInvariants(db);

  EXPECT_TRUE(db.forgetUsages(u"y", 0));
  EXPECT_EQ(db.savedHistoryRange(u"y"), std::make_pair(1u, 1u));
  db_test::expectInvariants(db);
  EXPECT_EQ(db.historyText(1), u"z");
  std::u16string pool;
  for (std::uint32_t i = 0; i < db.historyCount(); ++i) pool += db.historyText(i);
  EXPECT_EQ(pool.find(u'y'), std::u16string::npos);
  EXPECT_FALSE(db.forgetUsages(u"y", 0));
  EXPECT_FALSE(db.forgetUsages(u"q", 1));
}

}  // namespace
