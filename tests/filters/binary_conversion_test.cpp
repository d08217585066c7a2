// The ver 1.0 side of the filters: the strict reading of interfaces 1, 2 and
// 5, the repair of interface 3, and the writer behind interfaces 0, 3, 4 and
// 6.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/binary_format.h"
#include "tests/filters/filter_test_support.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

using filter_test::convert;
using filter_test::RawCommand;
using filter_test::rawFile;
using filter_test::RawUsage;
using filter_test::readStrict;

namespace {

const RawCommand kA{u"a", u"a", u"C:/a.exe", u"", u""};
const RawCommand kB{u"b", u"b", u"C:/b.exe", u"", u""};
const RawCommand kC{u"c", u"c", u"C:/c.exe", u"", u""};

const int kStrictReaders[] = {1, 2, 5};

std::u16string detailOf(const std::string& bytes, BinaryReading reading) {
  tansy::MemoryInputStream in(bytes);
  try {
    readBinaryDatabase(in, reading);
  } catch (const tansy::Exception& e) {
    return e.detail();
  }
  return u"(no error)";
}

}  // namespace

TEST(BinaryConversion, TableOutOfOrderFailsStrictAndIsRepaired) {
  const std::string damaged = rawFile({kB, kA}, {});
  for (const int i : kStrictReaders) EXPECT_FALSE(convert(i, damaged).ok) << i;
  const auto repaired = convert(3, damaged);
  ASSERT_TRUE(repaired.ok);
  EXPECT_TRUE(convert(1, repaired.output).ok);
  const FilterDatabase db = readStrict(repaired.output);
  ASSERT_EQ(db.commands.size(), 2u);
  EXPECT_EQ(db.commands[0].keyword, u"a");
  EXPECT_EQ(db.commands[1].keyword, u"b");
}

// The repair moves the command records; every usage must stay with the
// command it named in the file.
TEST(BinaryConversion, RepairKeepsHistoryWithItsCommand) {
  const std::string damaged =
      rawFile({kC, kA, kB}, {{u"to-c", 0, 30}, {u"to-a", 1, 10}, {u"to-b", 2, 20}, {u"c2", 0, 40}});
  const auto repaired = convert(3, damaged);
  ASSERT_TRUE(repaired.ok);
  const FilterDatabase db = readStrict(repaired.output);
  ASSERT_EQ(db.history.size(), 4u);
  for (const auto& h : db.history) {
    const std::u16string& keyword = db.commands.at(h.command).keyword;
    EXPECT_EQ(keyword, h.text.substr(h.text[0] == u't' ? 3 : 0, 1)) << "usage " << h.time;
  }
}

TEST(BinaryConversion, DuplicateNeighbouringHistory) {
  const std::string damaged = rawFile({kA, kB}, {{u"x", 0, 10}, {u"y", 1, 5}, {u"x", 0, 20}});
  EXPECT_EQ(detailOf(damaged, BinaryReading::Strict), u"");
  for (const int i : kStrictReaders) EXPECT_FALSE(convert(i, damaged).ok) << i;
  const auto repaired = convert(3, damaged);
  ASSERT_TRUE(repaired.ok);
  const FilterDatabase db = readStrict(repaired.output);
  ASSERT_EQ(db.history.size(), 2u);
  // Of the run the first in file order stays.
  EXPECT_EQ(db.history[0].text, u"x");
  EXPECT_EQ(db.history[0].time, 10u);
}

// Equal neighbouring commands are legal: keywords need not be unique and
// nothing is validated.
TEST(BinaryConversion, IdenticalCommandsAreAccepted) {
  const std::string file = rawFile({kA, kA}, {{u"x", 0, 1}, {u"x", 1, 2}});
  for (const int i : kStrictReaders) EXPECT_TRUE(convert(i, file).ok) << i;
}

TEST(BinaryConversion, BrokenFilesFailBothReadings) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string detail;
  };
  std::string version2 = rawFile({kA}, {});
  version2[0] = 2;
  std::string unterminated = rawFile({kA}, {});
  unterminated[unterminated.size() - 10] = 'z';  // the last unit of the command pool
  std::string offsetPastPool = rawFile({kA}, {});
  offsetPastPool[12 + 8] = 100;  // the path offset of the first record
  std::string historyPoolUnterminated = rawFile({kA}, {{u"x", 0, 1}});
  historyPoolUnterminated[historyPoolUnterminated.size() - 2] = 'z';
  std::string textPastPool = rawFile({kA}, {{u"x", 0, 1}});
  textPastPool[textPastPool.size() - 4 - 12] = 9;
  const Case cases[] = {
      {"version 2", version2, u"サポートしていないファイルバージョンです。"},
      {"command pool without NUL", unterminated, u""},
      {"offset past the pool", offsetPastPool, u"不正な文字列の参照がありました"},
      {"one record, empty pool",
       rawFile({}, {}).replace(4, 4, std::string("\1\0\0\0", 4)) + std::string(20, '\0'),
       u"不正な文字列の参照がありました"},
      {"history pool without NUL", historyPoolUnterminated, u""},
      {"text past the history pool", textPastPool, u"不正な文字列の参照がありました"},
      {"index beyond the table", rawFile({kA}, {{u"x", 1, 1}}),
       u"存在しないコマンドの履歴がありました。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(detailOf(c.bytes, BinaryReading::Strict), c.detail);
    EXPECT_EQ(detailOf(c.bytes, BinaryReading::Tolerant), c.detail);
    for (const int i : {1, 2, 3, 5}) EXPECT_FALSE(convert(i, c.bytes).ok) << i;
  }
}

TEST(BinaryConversion, EveryTruncationFails) {
  const std::string file = rawFile({kB, kA}, {{u"x", 0, 10}, {u"y", 1, 5}});
  for (std::size_t n = 0; n < file.size(); ++n) {
    EXPECT_FALSE(convert(3, file.substr(0, n)).ok) << n;
  }
  EXPECT_TRUE(convert(3, file + "trailing bytes").ok);
}

// The file's lowerKeyword is only an ordering key: the table below is in the
// order of its (wrong) lower keywords, so every strict reader takes it, and
// what the filters write has them computed anew, the records re-sorted and
// the usage still with its command.
TEST(BinaryConversion, LowerKeywordIsComputedAnew) {
  const std::string file = rawFile(
      {{u"b", u"a", u"C:/b.exe", u"", u""}, {u"a", u"b", u"C:/a.exe", u"", u""}}, {{u"x", 0, 7}});
  for (const int i : kStrictReaders) EXPECT_TRUE(convert(i, file).ok) << i;
  FilterDatabase db;
  db.commands = {{u"b", u"C:/b.exe", u"", u""}, {u"a", u"C:/a.exe", u"", u""}};
  db.history = {{u"x", 0, 7}};
  const auto repaired = convert(3, file);
  ASSERT_TRUE(repaired.ok);
  EXPECT_EQ(repaired.output, filter_test::binaryOf(db));
  const FilterDatabase back = readStrict(repaired.output);
  ASSERT_EQ(back.history.size(), 1u);
  EXPECT_EQ(back.commands.at(back.history[0].command).keyword, u"b");
}

// Interface 3 over a valid file changes nothing.
TEST(BinaryConversion, RepairOfAValidFileIsTheSameFile) {
  FilterDatabase db;
  db.commands = {{u"B", u"p", u"", u""},
                 {u"a", u"q", u"r", u"s"},
                 {u"日本語", u"C:/日本/語.exe", u"", u"コメント"}};
  db.history = {{u"x", 0, 3}, {u"x", 1, 5}, {u"に", 2, 7}, {u"x", 2, 9}};
  const std::string file = filter_test::binaryOf(db);
  const auto repaired = convert(3, file);
  ASSERT_TRUE(repaired.ok);
  EXPECT_EQ(repaired.output, file);
}

// Several usages of one (text, command) pair reach the writer when two
// commands share a keyword in ver 0.1 or are identical in XML; the file may
// hold the pair once, so the newest stays.
TEST(BinaryConversion, WriterKeepsTheNewestUsagePerTextAndCommand) {
  FilterDatabase db;
  db.commands = {{u"a", u"p", u"", u""}, {u"b", u"q", u"", u""}};
  db.history = {{u"x", 0, 10}, {u"x", 1, 15}, {u"x", 0, 30}, {u"y", 0, 5}, {u"x", 0, 20}};
  const FilterDatabase back = readStrict(filter_test::binaryOf(db));
  std::vector<filter_test::Usage> expected = {
      {u"x", db.commands[0], 30}, {u"x", db.commands[1], 15}, {u"y", db.commands[0], 5}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(filter_test::usagesOf(back), expected);
}
