#include <gtest/gtest.h>

#include <string>

#include "command_db/command_list_reader.h"
#include "command_db/command_list_writer.h"
#include "command_db/database_file_reader.h"
#include "tests/command_db/db_test_support.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

namespace {

using db_test::FileBytes;

const std::u16string kEndOfStream = u"ストリームが終端に達しました。";

// "ok", or the kind and detail of the failure.
std::u16string readResult(const std::string& bytes, ListReadMode mode, CommandList* list = nullptr) {
  tansy::MemoryInputStream in(bytes);
  try {
    CommandList read = readCommandList(in, mode);
    if (list) *list = std::move(read);
  } catch (const tansy::Exception& e) {
    if (e.detail() != kEndOfStream) {
      EXPECT_EQ(e.kind(), tansy::ErrorKind::BadFormat);
    }
    return e.detail().empty() ? u"(bad format)" : e.detail();
  }
  return u"ok";
}

// Two commands x (pool offset 5) and a (1), optionally out of order, and the
// given history records (text offset, command, time) over the pool t, u.
std::string listFile(bool outOfOrder, std::initializer_list<HistoryRecord> history,
                     std::uint32_t commandPoolLength = 7, std::uint32_t historyPoolLength = 4) {
  FileBytes f;
  f.u32(1).u32(2).u32(commandPoolLength);
  const CommandRecord a{1, 3, 0, 0, 0};  // A / a
  const CommandRecord x{5, 5, 0, 0, 0};  // x / x
  const std::vector<CommandRecord> table = outOfOrder ? std::vector<CommandRecord>{x, a} : std::vector<CommandRecord>{a, x};
  for (const CommandRecord& r : table) {
    f.u32(r.keyword).u32(r.lowerKeyword).u32(r.path).u32(r.args).u32(r.comment);
  }
  f.pool({u"", u"A", u"a"}).units(commandPoolLength == 7 ? std::u16string(u"x\0", 2) : u"x");
  f.u32(static_cast<std::uint32_t>(history.size())).u32(historyPoolLength);
  for (const HistoryRecord& h : history) f.u32(h.text).u32(h.command).u32(h.time);
  f.units(historyPoolLength == 4 ? std::u16string(u"t\0u\0", 4) : std::u16string(u"t\0u", 3));
  return f.bytes();
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::u16string keywordManager, filter, tolerant;
};

const std::u16string ok = u"ok";
const std::u16string bad = u"(bad format)";

const ReadCase kCases[] = {
    {"valid", listFile(false, {{0, 1, 5}, {2, 0, 6}}), ok, ok, ok},
    {"version", FileBytes().u32(3).bytes(), u"サポートしていないファイルバージョンです。",
     u"サポートしていないファイルバージョンです。", u"サポートしていないファイルバージョンです。"},
    {"commandPoolWithoutNul", listFile(false, {}, 6), bad, bad, bad},
    {"historyPoolWithoutNul", listFile(false, {}, 7, 3), bad, bad, bad},
    {"commandOffsetOutside",
     FileBytes().u32(1).u32(1).u32(1).u32(0).u32(1).u32(0).u32(0).u32(0).pool({u""}).u32(0).u32(0).bytes(),
     u"不正な文字列の参照がありました", u"不正な文字列の参照がありました", u"不正な文字列の参照がありました"},
    {"historyOffsetOutside", listFile(false, {{4, 0, 1}}), u"不正な文字列の参照がありました",
     u"不正な文字列の参照がありました", u"不正な文字列の参照がありました"},
    {"historyOfMissingCommand", listFile(false, {{0, 2, 1}}), u"存在しないコマンドの履歴がありました。",
     u"存在しないコマンドの履歴がありました。", u"存在しないコマンドの履歴がありました。"},
    {"tableOutOfOrder", listFile(true, {}), ok, bad, ok},
    {"repeatedUsageAfterSortByCommand", listFile(false, {{0, 1, 5}, {2, 0, 6}, {0, 1, 4}}), ok, bad, ok},
    {"truncated", listFile(false, {{0, 1, 5}}).substr(0, 70), kEndOfStream, kEndOfStream, kEndOfStream},
    {"hugeCount", FileBytes().u32(1).u32(0xFFFFFFFFu).u32(0).u32(0).u32(0).bytes(), kEndOfStream, kEndOfStream,
     kEndOfStream},
};

class ListReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ListReadTest, EachModeGivesItsResult) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(readResult(c.bytes, ListReadMode::KeywordManager), c.keywordManager);
  EXPECT_EQ(readResult(c.bytes, ListReadMode::Filter), c.filter);
  EXPECT_EQ(readResult(c.bytes, ListReadMode::Tolerant), c.tolerant);
}

INSTANTIATE_TEST_SUITE_P(Table, ListReadTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(CommandList, HistoryIsSortedStablyByCommand) {
  CommandList list;
  ASSERT_EQ(readResult(listFile(false, {{0, 1, 5}, {2, 0, 6}, {2, 1, 4}}), ListReadMode::Filter, &list), ok);
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0], (Command{u"A", u"", u"", u""}));
  EXPECT_EQ(list.history, (std::vector<ListedUsage>{{u"u", 0, 6}, {u"t", 1, 5}, {u"u", 1, 4}}));
}

// The repair sorts the table and moves the usages along with their commands.
TEST(CommandList, TolerantReadingRepairsOrderAndRepeats) {
  CommandList list;
  ASSERT_EQ(readResult(listFile(true, {{0, 0, 5}, {0, 0, 4}, {2, 1, 3}}), ListReadMode::Tolerant, &list), ok);
  EXPECT_EQ(list.commands[0].keyword, u"A");
  EXPECT_EQ(list.commands[1].keyword, u"x");
  EXPECT_EQ(list.history, (std::vector<ListedUsage>{{u"u", 0, 3}, {u"t", 1, 5}}));
}

TEST(CommandList, WrittenListReadsBackAndSatisfiesTheLauncher) {
  CommandList list;
  list.commands = {{u"zeta", u"z", u"", u""}, {u"Alpha", u"a", u"-v", u"comment"}, {u"alpha", u"a2", u"", u""}};
  list.history = {{u"al", 1, 10}, {u"al", 2, 30}, {u"z", 0, 20}, {u"a", 1, 5}};
  tansy::MemoryOutputStream out;
  writeCommandList(list, out);

  CommandDatabase db;
  tansy::MemoryInputStream in(out.bytes());
  readDatabaseFile(in, db);
  db_test::expectInvariants(db);

  CommandList back;
  ASSERT_EQ(readResult(out.bytes(), ListReadMode::Filter, &back), ok);
  EXPECT_EQ(back.commands, (std::vector<Command>{list.commands[1], list.commands[2], list.commands[0]}));
  EXPECT_EQ(back.history, (std::vector<ListedUsage>{{u"a", 0, 5}, {u"al", 0, 10}, {u"al", 1, 30}, {u"z", 2, 20}}));
}

TEST(CommandList, WriterRefusesAUsageOfNoCommand) {
  CommandList list;
  list.history = {{u"t", 0, 1}};
  tansy::MemoryOutputStream out;
  EXPECT_THROW(writeCommandList(list, out), std::out_of_range);
}

}  // namespace
