// Formats: identity, order, patterns and their matching.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/host/data_type.h"

namespace {

using db_filter::DataType;

struct MatchCase {
  const char16_t* name;
  const char16_t* pattern;
  bool matches;
};

TEST(FilePatternTest, MatchesWholeNamesWithStarQuestionAndBang) {
  const MatchCase cases[] = {
      {u"DB.ruvo_bin_10", u"*.ruvo_bin_10", true},
      {u".ruvo_bin_10", u"*.ruvo_bin_10", true},
      {u"DB.ruvo_bin_10.bak", u"*.ruvo_bin_10", false},
      {u"db.RUVO_BIN_10", u"*.ruvo_bin_10", false},  // case matters
      {u"cmd_db", u"cmd_db", true},
      {u"my_cmd_db", u"cmd_db", false},
      {u"cmd_db2", u"cmd_db", false},
      {u"a.xml", u"?.xml", true},
      {u".xml", u"?.xml", false},
      {u"ab.xml", u"?.xml", false},
      {u"file1.txt", u"file!.txt", true},
      {u"file.txt", u"file!.txt", true},
      {u"file12.txt", u"file!.txt", false},
      {u"abc", u"a*b*c", true},
      {u"abbbc", u"a*b*c", true},
      {u"acb", u"a*b*c", false},
      {u"", u"*", true},
      {u"", u"", true},
      {u"x", u"", false},
      {u"", u"!", true},
      {u"", u"?", false},
      {u"a", u"**?**", true},
      {u"日本語.kws", u"*.kws", true},
      {u"a*b", u"a*b", true},  // a "*" in the name is just a character
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(c.matches, db_filter::matchesPattern(c.name, c.pattern))
        << "name " << testing::PrintToString(std::u16string(c.name)) << " pattern "
        << testing::PrintToString(std::u16string(c.pattern));
  }
}

// Backtracking pattern matchers take exponential time on such input.
TEST(FilePatternTest, ManyStarsOnALongNameAnswerAtOnce) {
  const std::u16string name(3000, u'a');
  std::u16string pattern;
  for (int i = 0; i < 30; ++i) pattern += u"*a";
  pattern += u"b";
  EXPECT_FALSE(db_filter::matchesPattern(name, pattern));
  EXPECT_TRUE(db_filter::matchesPattern(name + u"b", pattern));
}

TEST(FilePatternTest, TheNameIsTheTextAfterTheLastSlashOnly) {
  EXPECT_EQ(u"cmd_db", db_filter::patternName(u"C:/data/cmd_db"));
  EXPECT_EQ(u"C:\\data\\cmd_db", db_filter::patternName(u"C:\\data\\cmd_db"));
  DataType v01{0x100, u"v0.1", db_filter::splitPatterns(u"*.CmdDB,cmd_db")};
  EXPECT_TRUE(db_filter::matchesAnyPattern(v01, db_filter::patternName(u"C:/data/cmd_db")));
  EXPECT_FALSE(db_filter::matchesAnyPattern(v01, db_filter::patternName(u"C:\\data\\cmd_db")));
}

TEST(FilePatternTest, SplitsAtEveryCommaWithoutTrimming) {
  EXPECT_EQ((std::vector<std::u16string>{u"*.CmdDB", u"cmd_db"}),
            db_filter::splitPatterns(u"*.CmdDB,cmd_db"));
  EXPECT_EQ((std::vector<std::u16string>{u"", u" *.a", u""}), db_filter::splitPatterns(u", *.a,"));
  EXPECT_EQ((std::vector<std::u16string>{u""}), db_filter::splitPatterns(u""));
  EXPECT_EQ(u"*.CmdDB;cmd_db",
            db_filter::joinedPatterns(DataType{0, u"", {u"*.CmdDB", u"cmd_db"}}));
}

TEST(DataTypeTest, ANonzeroNumberAloneIdentifiesAFormat) {
  const DataType native = db_filter::nativeType();
  EXPECT_TRUE(db_filter::sameFormat(native, DataType{0x201, u"another name", {u"*.x"}}));
  EXPECT_FALSE(db_filter::sameFormat(native, DataType{0x100, native.type_name, native.patterns}));
  EXPECT_TRUE(db_filter::sameFormat(DataType{0, u"XML", {}}, DataType{0, u"XML", {u"*.xml"}}));
  EXPECT_FALSE(db_filter::sameFormat(DataType{0, u"XML", {}}, DataType{0, u"xml", {}}));
}

TEST(DataTypeTest, OrderIsByNumberThenNameForNumberZero) {
  const DataType zeroA{0, u"A", {}}, zeroB{0, u"B", {}}, v01{0x100, u"Z", {}}, v10{0x201, u"A", {}};
  EXPECT_TRUE(db_filter::typeLess(zeroA, zeroB));
  EXPECT_TRUE(db_filter::typeLess(zeroB, v01));
  EXPECT_TRUE(db_filter::typeLess(v01, v10));
  EXPECT_FALSE(db_filter::typeLess(v10, DataType{0x201, u"B", {}}));
  EXPECT_FALSE(db_filter::typeLess(DataType{0x201, u"B", {}}, v10));
}

TEST(DataTypeTest, BuiltInFormats) {
  EXPECT_EQ(0x201u, db_filter::nativeType().type_version);
  EXPECT_EQ(u"Ruvo コマンドデータベース ver 1.0", db_filter::nativeType().type_name);
  EXPECT_EQ(std::vector<std::u16string>{u"*.ruvo_bin_10"}, db_filter::nativeType().patterns);
  EXPECT_EQ(0xFF01u, db_filter::allFormatsType().type_version);
  EXPECT_EQ(u"すべてのファイル形式", db_filter::allFormatsType().type_name);
  EXPECT_EQ(std::vector<std::u16string>{u"*"}, db_filter::allFormatsType().patterns);
}

}  // namespace
