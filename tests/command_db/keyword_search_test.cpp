#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_db/database_file_reader.h"
#include "command_db/keyword_search.h"
#include "tests/command_db/db_test_support.h"
#include "utility/stream/memory_stream.h"

namespace {

using db_test::indexOf;

class KeywordSearchTest : public testing::Test {
 protected:
  void add(std::initializer_list<const char16_t*> keywords) {
    for (const char16_t* k : keywords) db.addCommand({k, u"", u"", u""});
  }
  void use(std::u16string_view text, std::u16string_view keyword, tansy::TimeStamp now) {
    *time.now = now;
    db.recordUsage(text, indexOf(db, keyword));
  }
  // The keywords found, in result order.
  std::vector<std::u16string> find(std::u16string_view text, std::uint32_t limit = 10) {
    std::vector<std::u16string> out;
    for (const std::uint32_t i : search.search(db, text, limit)) out.emplace_back(db.keyword(i));
    return out;
  }

  db_test::ManualClock time;
  CommandDatabase db{time.clock()};
  KeywordSearch search;
};

using Keywords = std::vector<std::u16string>;

TEST_F(KeywordSearchTest, EmptyTextOrZeroLimitFindsNothing) {
  add({u"a", u"ab"});
  use(u"a", u"a", 2000);
  EXPECT_EQ(find(u""), Keywords());
  EXPECT_EQ(find(u"a", 0), Keywords());
}

TEST_F(KeywordSearchTest, LowerCaseTextFindsPrefixesInTableOrder) {
  add({u"Notes", u"notepad", u"xno"});
  EXPECT_EQ(find(u"no"), (Keywords{u"notepad", u"Notes", u"xno"}));
}

TEST_F(KeywordSearchTest, CapitalTextSkipsThePrefixStage) {
  add({u"Notes", u"notepad", u"xno"});
  // Fuzzy ranking: notepad and notes (0, 2, 0), then xno (1, 2, 1).
  EXPECT_EQ(find(u"No"), (Keywords{u"notepad", u"Notes", u"xno"}));
}

TEST_F(KeywordSearchTest, UsagesComeFirstUnsavedBeforeSavedNewestFirst) {
  add({u"alpha", u"beta", u"gamma", u"delta"});
  use(u"g", u"beta", 2000);
  use(u"g", u"delta", 2001);
  db.mergePendingHistory();
  use(u"g", u"alpha", 3000);
  // alpha (pending), then delta and beta (saved, newer first), then gamma (prefix).
  EXPECT_EQ(find(u"g"), (Keywords{u"alpha", u"delta", u"beta", u"gamma"}));
  EXPECT_EQ(find(u"g", 2), (Keywords{u"alpha", u"delta"}));
  EXPECT_EQ(find(u"G"), (Keywords{u"gamma"}));  // usages need the exact text
}

TEST_F(KeywordSearchTest, NoCommandIsListedTwice) {
  add({u"gimp", u"git"});
  use(u"gi", u"git", 2000);
  db.mergePendingHistory();
  use(u"gi", u"git", 3000);
  EXPECT_EQ(find(u"gi"), (Keywords{u"git", u"gimp"}));
}

TEST_F(KeywordSearchTest, FuzzyStageRanksByMissedWordStartsRunsAndPosition) {
  add({u"xab", u"ab-x", u"a-b", u"zzz"});
  EXPECT_EQ(find(u"AB"), (Keywords{u"a-b", u"ab-x", u"xab"}));
  EXPECT_EQ(find(u"AB", 2), (Keywords{u"a-b", u"ab-x"}));
}

TEST_F(KeywordSearchTest, LeftmostMissStopsTheEvaluation) {
  add({u"docker-kit", u"desk"});
  EXPECT_EQ(find(u"dk"), (Keywords{u"desk", u"docker-kit"}));
}

TEST_F(KeywordSearchTest, LimitCutsEveryStage) {
  add({u"a1", u"a2", u"a3", u"ba"});
  use(u"a", u"ba", 2000);
  EXPECT_EQ(find(u"a", 3), (Keywords{u"ba", u"a1", u"a2"}));
  EXPECT_EQ(find(u"a", 1), (Keywords{u"ba"}));
}

// A damaged file may repeat a text and command in the saved history; the
// command is still listed once.
TEST(KeywordSearch, RepeatedSavedRecordsListTheCommandOnce) {
  db_test::FileBytes f;
  f.u32(1).u32(2).u32(5).u32(1).u32(1).u32(0).u32(0).u32(0).u32(3).u32(3).u32(0).u32(0).u32(0);
  f.pool({u"", u"a", u"b"});
  f.u32(3).u32(2).u32(0).u32(1).u32(30).u32(0).u32(0).u32(20).u32(0).u32(1).u32(10).pool({u"t"});
  CommandDatabase db;
  tansy::MemoryInputStream in(f.bytes());
  readDatabaseFile(in, db);
  EXPECT_EQ(searchCommands(db, u"t", 10), (std::vector<std::uint32_t>{1, 0}));
}

// Japanese text found without switching the IME: hiragana matches katakana,
// half-width katakana (voiced marks combined) matches full-width, full-width
// ASCII matches ASCII, both ways. Folded matches come after everything the
// four stages found, ranked among themselves by the fuzzy keys.
TEST_F(KeywordSearchTest, FoldedMatchesAreAppendedAfterTheFourStages) {
  add({u"メモ帳", u"ﾒﾓ", u"ｎｏｔｅ", u"notepad", u"ガイド", u"ｶﾞｲﾄﾞ", u"パス", u"ﾊﾟｽ", u"ヴィ"});
  const struct {
    const char16_t* text;
    Keywords found;
  } cases[] = {
      {u"めも", {u"メモ帳", u"ﾒﾓ"}},
      {u"ﾒﾓ", {u"ﾒﾓ", u"メモ帳"}},  // the prefix stage first
      {u"メモ", {u"メモ帳", u"ﾒﾓ"}},
      {u"がいど", {u"ガイド", u"ｶﾞｲﾄﾞ"}},
      {u"ｶﾞｲﾄﾞ", {u"ｶﾞｲﾄﾞ", u"ガイド"}},
      {u"ぱす", {u"パス", u"ﾊﾟｽ"}},
      {u"ｳﾞｨ", {u"ヴィ"}},
      {u"note", {u"notepad", u"ｎｏｔｅ"}},
      {u"ｎｏｔｅ", {u"ｎｏｔｅ", u"notepad"}},
      {u"ＮＯＴＥ", {u"ｎｏｔｅ", u"notepad"}},  // lower-cased, then folded
      {u"ntpd", {u"notepad"}},                   // ASCII against ASCII: nothing new
      {u"かな", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find(c.text), c.found) << db_test::escapedAscii(c.text);
  }
  // Only the room the four stages left.
  EXPECT_EQ(find(u"note", 1), Keywords{u"notepad"});
}

}  // namespace
