#include <gtest/gtest.h>

#include <string>

#include "command_db/database_file_reader.h"
#include "command_db/database_file_writer.h"
#include "tests/command_db/db_test_support.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

namespace {

using db_test::FileBytes;

const std::u16string kEndOfStream = u"ストリームが終端に達しました。";
const std::u16string kBadVersion = u"サポートしていないバージョンです。";
const std::u16string kBadCommands = u"コマンドデータが不正です。";
const std::u16string kBadHistory = u"履歴データが不正です。";

// The exception's detail, or "ok" when the bytes load; the database must be
// empty after a failure.
std::u16string loadResult(const std::string& bytes, bool knownSize = true) {
  CommandDatabase db;
  db.addCommand({u"old", u"", u"", u""});
  tansy::MemoryInputStream in(bytes, knownSize);
  try {
    readDatabaseFile(in, db);
  } catch (const tansy::Exception& e) {
    EXPECT_EQ(db.commandCount(), 0u);
    EXPECT_EQ(db.historyCount(), 0u);
    if (e.detail() != kEndOfStream) {
      EXPECT_EQ(e.kind(), tansy::ErrorKind::BadFormat);
    }
    return e.detail();
  }
  return u"ok";
}

// One command (A, x) and one history record (text "t" for command 0).
FileBytes oneCommand(std::uint32_t version = 1) {
  FileBytes f;
  f.u32(version).u32(1).u32(7).u32(1).u32(3).u32(5).u32(0).u32(0).pool({u"", u"A", u"a", u"x"});
  return f;
}

struct BadFile {
  const char* name;
  std::string bytes;
  std::u16string detail;
};

std::string historyWith(std::uint32_t text, std::uint32_t command, std::u16string_view pool) {
  FileBytes f = oneCommand();
  f.u32(1).u32(static_cast<std::uint32_t>(pool.size())).u32(text).u32(command).u32(99).units(pool);
  return f.bytes();
}

std::string commandWith(std::uint32_t offset, std::u16string_view pool) {
  FileBytes f;
  f.u32(1).u32(1).u32(static_cast<std::uint32_t>(pool.size()));
  f.u32(offset).u32(0).u32(0).u32(0).u32(0).units(pool).u32(0).u32(0);
  return f.bytes();
}

std::string emptyWithCount(std::uint32_t n) {
  return FileBytes().u32(1).u32(n).u32(0).u32(0).u32(0).bytes();
}

const BadFile kBadFiles[] = {
    {"version2", FileBytes().u32(2).bytes(), kBadVersion},
    {"version0", FileBytes().u32(0).u32(0).u32(0).u32(0).u32(0).bytes(), kBadVersion},
    {"commandWithEmptyPool",
     FileBytes().u32(1).u32(1).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).bytes(),
     kBadCommands},
    {"commandPoolWithoutNul", commandWith(0, u"ab"), kBadCommands},
    {"commandOffsetEqualToLength", commandWith(2, std::u16string(u"a\0", 2)), kBadCommands},
    {"historyIndexEqualToN", historyWith(0, 1, std::u16string(u"t\0", 2)), kBadHistory},
    {"historyOffsetEqualToLength", historyWith(2, 0, std::u16string(u"t\0", 2)), kBadHistory},
    {"historyPoolWithoutNul", historyWith(0, 0, u"t"), kBadHistory},
    {"hugeCommandCount", emptyWithCount(0xFFFFFFFFu), kEndOfStream},
    {"hugePoolLength", FileBytes().u32(1).u32(0).u32(0xFFFFFFFFu).u32(0).u32(0).bytes(),
     kEndOfStream},
    {"hugeHistoryCount", FileBytes().u32(1).u32(0).u32(0).u32(0xFFFFFFFFu).u32(0).bytes(),
     kEndOfStream},
    {"truncatedInHistoryPool", historyWith(0, 0, std::u16string(u"t\0", 2)).substr(0, 68),
     kEndOfStream},
};

class BadFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, FailsWithItsMessageAndLeavesTheDatabaseEmpty) {
  EXPECT_EQ(loadResult(GetParam().bytes), GetParam().detail) << "known size";
  EXPECT_EQ(loadResult(GetParam().bytes, false), GetParam().detail) << "pipe";
}

INSTANTIATE_TEST_SUITE_P(Table, BadFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) {
                           return info.param.name;
                         });

TEST(DatabaseFile, EmptyDatabaseIsTwentyBytes) {
  CommandDatabase db;
  tansy::MemoryOutputStream out;
  writeDatabaseFile(db, out);
  EXPECT_EQ(out.bytes(), FileBytes().u32(1).u32(0).u32(0).u32(0).u32(0).bytes());
  EXPECT_EQ(out.flushCount(), 1u);
}

TEST(DatabaseFile, OneCommandIsTheDocumentedFiftyFourBytes) {
  CommandDatabase db;
  db.addCommand({u"A", u"x", u"", u""});
  tansy::MemoryOutputStream out;
  writeDatabaseFile(db, out);
  EXPECT_EQ(out.bytes(), oneCommand().u32(0).u32(0).bytes());
  EXPECT_EQ(out.bytes().size(), 54u);
}

// Every cut of a valid file fails with the end-of-stream error, whether the
// stream knows its size or not; the whole file and extra bytes load.
TEST(DatabaseFile, EveryTruncationEndsInEndOfStream) {
  const std::string bytes = db_test::sampleFile();
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    const std::string cut = bytes.substr(0, length);
    EXPECT_EQ(loadResult(cut), kEndOfStream) << length;
    EXPECT_EQ(loadResult(cut, false), kEndOfStream) << length;
  }
  EXPECT_EQ(loadResult(bytes), u"ok");
  EXPECT_EQ(loadResult(bytes + "trailing bytes"), u"ok");
}

// Raising a count or a length of the sample by one breaks it one way or the
// other, never silently.
TEST(DatabaseFile, BumpedHeaderFieldsAreRejected) {
  const std::string bytes = db_test::sampleFile();
  CommandDatabase db;
  tansy::MemoryInputStream in(bytes);
  readDatabaseFile(in, db);
  const std::size_t historyAt = 12 + 20 * db.commandCount() + 2 * db.tables().commandPool.size();
  for (const std::size_t field : {std::size_t{4}, std::size_t{8}, historyAt, historyAt + 4}) {
    std::string bumped = bytes;
    ++bumped[field];
    EXPECT_NE(loadResult(bumped), u"ok") << field;
  }
}

TEST(DatabaseFile, RoundTripKeepsCommandsAndMergesPendingHistory) {
  db_test::ManualClock time;
  CommandDatabase db(time.clock());
  db.addCommand({u"Notepad", u"C:/Windows/notepad.exe", u"", u"テキスト"});
  db.addCommand({u"calc", u"calc.exe", u"/x", u""});
  db.addCommand({u"漢字かな", u"", u"", u""});
  db.recordUsage(u"n", 1);
  db.mergePendingHistory();
  *time.now = 5000;
  db.recordUsage(u"n", 0);
  db.recordUsage(u"ca", 0);

  tansy::MemoryOutputStream out;
  writeDatabaseFile(db, out);
  EXPECT_TRUE(db.pendingHistory().empty());
  CommandDatabase loaded;
  tansy::MemoryInputStream in(out.bytes());
  readDatabaseFile(in, loaded);
  EXPECT_EQ(loaded.tables().commandPool.units(), db.tables().commandPool.units());
  ASSERT_EQ(loaded.commandCount(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded.keyword(i), db.keyword(i));
    EXPECT_EQ(loaded.path(i), db.path(i));
    EXPECT_EQ(loaded.args(i), db.args(i));
    EXPECT_EQ(loaded.comment(i), db.comment(i));
  }
  ASSERT_EQ(loaded.historyCount(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded.historyText(i), db.historyText(i));
    EXPECT_EQ(loaded.historyRecord(i).command, db.historyRecord(i).command);
    EXPECT_EQ(loaded.historyRecord(i).time, db.historyRecord(i).time);
  }
  db_test::expectInvariants(loaded);
  tansy::MemoryOutputStream again;
  writeDatabaseFile(loaded, again);
  EXPECT_EQ(again.bytes(), out.bytes());
}

TEST(DatabaseFile, UnsortedFileIsAcceptedAsIs) {
  FileBytes f;
  f.u32(1).u32(2).u32(7);
  f.u32(5).u32(5).u32(0).u32(0).u32(0);  // x before a: out of order
  f.u32(1).u32(3).u32(0).u32(0).u32(0).pool({u"", u"A", u"a", u"x"}).u32(0).u32(0);
  EXPECT_EQ(loadResult(f.bytes()), u"ok");
}

}  // namespace
