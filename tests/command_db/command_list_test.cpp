#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "command_db/command_list_reader.h"
#include "command_db/command_list_writer.h"
#include "command_db/database_file_reader.h"
#include "command_db/string_pool.h"
#include "command_db/string_sort.h"
#include "tests/command_db/db_test_support.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"
#include "utility/text/char_class.h"

namespace {

using db_test::FileBytes;

const std::u16string kEndOfStream = u"ストリームが終端に達しました。";

// "ok", or the kind and detail of the failure.
std::u16string readResult(const std::string& bytes, ListReadMode mode,
                          FilterDatabase* list = nullptr) {
  tansy::MemoryInputStream in(bytes);
  try {
    FilterDatabase read = readCommandList(in, mode);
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
  const std::vector<CommandRecord> table =
      outOfOrder ? std::vector<CommandRecord>{x, a} : std::vector<CommandRecord>{a, x};
  for (const CommandRecord& r : table) {
    f.u32(r.keyword).u32(r.lowerKeyword).u32(r.path).u32(r.args).u32(r.comment);
  }
  f.pool({u"", u"A", u"a"}).units(commandPoolLength == 7 ? std::u16string(u"x\0", 2) : u"x");
  f.u32(static_cast<std::uint32_t>(history.size())).u32(historyPoolLength);
  for (const HistoryRecord& h : history) f.u32(h.text).u32(h.command).u32(h.time);
  f.units(historyPoolLength == 4 ? std::u16string(u"t\0u\0", 4) : std::u16string(u"t\0u", 3));
  return f.bytes();
}

// Both pools hold the empty string and one of `length` units. `commands`
// commands whose fields all name the long string (or, with longFields
// false, the empty one), and `usages` usages, each of another command, whose
// typed text is the long string.
std::string sharedStringFile(std::uint32_t commands, bool longFields, std::uint32_t usages,
                             std::uint32_t length) {
  const std::u16string pool = u'\0' + std::u16string(length, u'w') + u'\0';
  const std::uint32_t field = longFields ? 1 : 0;
  FileBytes f;
  f.u32(1).u32(commands).u32(length + 2);
  for (std::uint32_t i = 0; i < commands; ++i)
    f.u32(field).u32(field).u32(field).u32(field).u32(field);
  f.units(pool);
  f.u32(usages).u32(length + 2);
  for (std::uint32_t i = 0; i < usages; ++i) f.u32(1).u32(i % commands).u32(i);
  f.units(pool);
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
     FileBytes()
         .u32(1)
         .u32(1)
         .u32(1)
         .u32(0)
         .u32(1)
         .u32(0)
         .u32(0)
         .u32(0)
         .pool({u""})
         .u32(0)
         .u32(0)
         .bytes(),
     u"不正な文字列の参照がありました", u"不正な文字列の参照がありました",
     u"不正な文字列の参照がありました"},
    {"historyOffsetOutside", listFile(false, {{4, 0, 1}}), u"不正な文字列の参照がありました",
     u"不正な文字列の参照がありました", u"不正な文字列の参照がありました"},
    {"historyOfMissingCommand", listFile(false, {{0, 2, 1}}),
     u"存在しないコマンドの履歴がありました。", u"存在しないコマンドの履歴がありました。",
     u"存在しないコマンドの履歴がありました。"},
    {"tableOutOfOrder", listFile(true, {}), ok, bad, ok},
    {"repeatedUsageAfterSortByCommand", listFile(false, {{0, 1, 5}, {2, 0, 6}, {0, 1, 4}}), ok, bad,
     ok},
    {"truncated", listFile(false, {{0, 1, 5}}).substr(0, 70), kEndOfStream, kEndOfStream,
     kEndOfStream},
    {"hugeCount", FileBytes().u32(1).u32(0xFFFFFFFFu).u32(0).u32(0).u32(0).bytes(), kEndOfStream,
     kEndOfStream, kEndOfStream},
    // Files of 210 and 330 KB that would copy 200 and 50 million units:
    // refused before anything is copied.
    {"commandsCopyingOneStringOverAndOver", sharedStringFile(10000, true, 0, 5000), bad, bad, bad},
    {"usagesCopyingOneStringOverAndOver", sharedStringFile(10000, false, 10000, 5000), bad, bad,
     bad},
};

class ListReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ListReadTest, EachModeGivesItsResult) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(readResult(c.bytes, ListReadMode::KeywordManager), c.keywordManager);
  EXPECT_EQ(readResult(c.bytes, ListReadMode::Filter), c.filter);
  EXPECT_EQ(readResult(c.bytes, ListReadMode::Tolerant), c.tolerant);
}

INSTANTIATE_TEST_SUITE_P(Table, ListReadTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                           return info.param.name;
                         });

TEST(FilterDatabase, HistoryIsSortedStablyByCommand) {
  FilterDatabase list;
  ASSERT_EQ(
      readResult(listFile(false, {{0, 1, 5}, {2, 0, 6}, {2, 1, 4}}), ListReadMode::Filter, &list),
      ok);
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0], (Command{u"A", u"", u"", u""}));
  EXPECT_EQ(list.history, (std::vector<ListedUsage>{{u"u", 0, 6}, {u"t", 1, 5}, {u"u", 1, 4}}));
}

// The repair sorts the table and moves the usages along with their commands.
TEST(FilterDatabase, TolerantReadingRepairsOrderAndRepeats) {
  FilterDatabase list;
  ASSERT_EQ(
      readResult(listFile(true, {{0, 0, 5}, {0, 0, 4}, {2, 1, 3}}), ListReadMode::Tolerant, &list),
      ok);
  EXPECT_EQ(list.commands[0].keyword, u"A");
  EXPECT_EQ(list.commands[1].keyword, u"x");
  EXPECT_EQ(list.history, (std::vector<ListedUsage>{{u"u", 0, 3}, {u"t", 1, 5}}));
}

// The units a list holds in its texts.
std::uint64_t textUnits(const FilterDatabase& list) {
  std::uint64_t units = 0;
  for (const Command& c : list.commands)
    units += c.keyword.size() + c.path.size() + c.args.size() + c.comment.size();
  for (const ListedUsage& u : list.history) units += u.text.size();
  return units;
}

// A large database whose commands share a few long paths, arguments and
// comments, as launchers' databases do (many programs of one vendor folder):
// the list copies 24 million units of text, nearly five per byte of its
// 5 MB file and more than the fixed part of the reader's limit, and it reads
// in the strict and the tolerant mode, through a stream of known
// size and through a pipe. The file is laid out by hand (the writer would
// take long under the sanitizers): its pool in code-unit order is the empty
// string, the arguments, the paths, the keywords app000000 to app099999 and
// the comment, so the table is in keyword order.
TEST(FilterDatabase, LargeListOfSharedStringsReads) {
  constexpr std::uint32_t kCommands = 100000;
  const std::u16string folder =
      u"C:/Program Files (x86)/A Vendor With A Long Name/Product Suite 2024/Components/";
  const std::u16string args =
      u"--profile \"%APPDATA%/A Vendor With A Long Name/profiles/default\" --no-splash";
  const std::u16string paths[] = {folder + u"bin/another-application-with-a-long-name.exe",
                                  folder + u"bin/launcher-application-main.exe",
                                  folder + u"tools/helper.exe"};
  const std::u16string comment =
      u"同じフォルダにある製品のひとつ。起動には数秒かかることがあります。" + folder;

  std::u16string pool;
  auto add = [&pool](std::u16string_view s) {
    const auto offset = static_cast<std::uint32_t>(pool.size());
    pool.append(s.begin(), s.end());
    pool += u'\0';
    return offset;
  };
  const std::uint32_t empty = add(u"");
  const std::uint32_t argsAt = add(args);
  std::uint32_t pathAt[3];
  for (int i = 0; i < 3; ++i) pathAt[i] = add(paths[i]);
  std::vector<std::uint32_t> keywordAt;
  for (std::uint32_t i = 0; i < kCommands; ++i) {
    const std::string digits = std::to_string(1000000 + i).substr(1);
    keywordAt.push_back(add(u"app" + std::u16string(digits.begin(), digits.end())));
  }
  const std::uint32_t commentAt = add(comment);

  FileBytes f;
  f.u32(1).u32(kCommands).u32(static_cast<std::uint32_t>(pool.size()));
  std::uint64_t copied = 0;
  for (std::uint32_t i = 0; i < kCommands; ++i) {
    const std::uint32_t a = i % 2 ? argsAt : empty;
    const std::uint32_t c = i % 4 ? commentAt : empty;
    f.u32(keywordAt[i]).u32(keywordAt[i]).u32(pathAt[i % 3]).u32(a).u32(c);
    copied += 9 + paths[i % 3].size() + (i % 2 ? args.size() : 0) + (i % 4 ? comment.size() : 0);
  }
  f.units(pool);
  f.u32(kCommands).u32(3);
  for (std::uint32_t i = 0; i < kCommands; ++i) f.u32(0).u32(i * 7 % kCommands).u32(1000 + i);
  f.units(std::u16string(u"ap\0", 3));
  copied += 2 * kCommands;

  for (const bool knownSize : {true, false}) {
    tansy::MemoryInputStream in(f.bytes(), knownSize);
    const FilterDatabase list =
        readCommandList(in, knownSize ? ListReadMode::Filter : ListReadMode::Tolerant);
    ASSERT_EQ(list.commands.size(), kCommands);
    ASSERT_EQ(list.history.size(), kCommands);
    EXPECT_EQ(textUnits(list), copied);
  }
}

TEST(FilterDatabase, WrittenListReadsBackAndSatisfiesTheLauncher) {
  FilterDatabase list;
  list.commands = {
      {u"zeta", u"z", u"", u""}, {u"Alpha", u"a", u"-v", u"comment"}, {u"alpha", u"a2", u"", u""}};
  list.history = {{u"al", 1, 10}, {u"al", 2, 30}, {u"z", 0, 20}, {u"a", 1, 5}};
  tansy::MemoryOutputStream out;
  writeCommandList(list, out);

  CommandDatabase db;
  tansy::MemoryInputStream in(out.bytes());
  readDatabaseFile(in, db);
  db_test::expectInvariants(db);

  FilterDatabase back;
  ASSERT_EQ(readResult(out.bytes(), ListReadMode::Filter, &back), ok);
  EXPECT_EQ(back.commands,
            (std::vector<Command>{list.commands[1], list.commands[2], list.commands[0]}));
  EXPECT_EQ(back.history, (std::vector<ListedUsage>{
                              {u"a", 0, 5}, {u"al", 0, 10}, {u"al", 1, 30}, {u"z", 2, 20}}));
}

TEST(FilterDatabase, WriterRefusesAUsageOfNoCommand) {
  FilterDatabase list;
  list.history = {{u"t", 0, 1}};
  tansy::MemoryOutputStream out;
  EXPECT_THROW(writeCommandList(list, out), std::out_of_range);
}

TEST(FilterDatabase, WriterKeepsTheNewestUsagePerTextAndCommand) {
  FilterDatabase list;
  list.commands = {{u"a", u"p", u"", u""}, {u"b", u"q", u"", u""}};
  list.history = {{u"x", 0, 10}, {u"x", 1, 15}, {u"x", 0, 30},
                  {u"y", 0, 5},  {u"x", 0, 20}, {u"y", 0, 5}};
  tansy::MemoryOutputStream out;
  writeCommandList(list, out);
  FilterDatabase back;
  ASSERT_EQ(readResult(out.bytes(), ListReadMode::Filter, &back), ok);
  EXPECT_EQ(back.history, (std::vector<ListedUsage>{{u"x", 0, 30}, {u"y", 0, 5}, {u"x", 1, 15}}));
}

// A deterministic list that exercises everything the writer orders and
// merges: long shared prefixes, case pairs, identical commands, kana, kanji,
// surrogate pairs, embedded NULs, empty fields and repeated usages of one
// text and command (at equal and at different times).
FilterDatabase sampleList() {
  std::uint32_t seed = 2024;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  const std::u16string pieces[] = {
      u"a",    u"B",    u"c", u"Ab", u"-",  u"_",          u"1",
      u"メモ", u"日本", u"Ω", u"ω",  u"Ａ", u"\U00020BB7", std::u16string(u"x\0y", 3),
      u" ",    u"z"};
  const std::u16string longPrefix(300, u'p');
  auto word = [&](unsigned maxPieces) {
    std::u16string w;
    for (unsigned n = next() % (maxPieces + 1); n > 0; --n) w += pieces[next() % std::size(pieces)];
    return w;
  };
  FilterDatabase list;
  for (int i = 0; i < 3000; ++i) {
    Command c;
    c.keyword = word(6);
    switch (next() % 4) {
      case 0:
        c.path = longPrefix + word(3);
        break;
      case 1:
        c.path = u"C:/Program Files/Vendor/" + c.keyword + u"/app.exe";
        break;
      case 2:
        c.path = word(2);
        break;
      default:
        break;
    }
    if (next() % 3 == 0) c.args = word(2);
    if (next() % 2 == 0) c.comment = longPrefix + longPrefix + word(2);
    list.commands.push_back(c);
    if (next() % 10 == 0) list.commands.push_back(c);  // an identical command
    if (next() % 10 == 0) {
      c.keyword = tansy::toUpperCopy(c.keyword);
      list.commands.push_back(c);
    }
  }
  const auto count = static_cast<std::uint32_t>(list.commands.size());
  for (std::uint32_t i = 0; i < 5000; ++i) {
    ListedUsage u;
    u.command = next() % count;
    u.text = list.commands[u.command].keyword.substr(0, next() % 4);
    u.time = 1000 + next() % 50;
    list.history.push_back(u);
    if (next() % 4 == 0) {
      u.time = 1000 + next() % 50;  // the same pair again, older, newer or at the same time
      list.history.push_back(u);
    }
  }
  return list;
}

std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

// The bytes that the writer gave for this list before its pool sort and its
// removal of repeated usages were reworked (then done by the filters before
// writing): the file must not change.
TEST(FilterDatabase, WrittenBytesOfTheSampleAreUnchanged) {
  tansy::MemoryOutputStream out;
  writeCommandList(sampleList(), out);
  EXPECT_EQ(out.bytes().size(), 625832u);
  EXPECT_EQ(fnv1a(out.bytes()), 0x04e368e0da5a0fcfull);
}

// The pool against a plain sort: strings over a few units (NUL and the
// largest unit among them) with long shared beginnings and many repeats.
TEST(StringPool, BuildSortsAndMergesLikeAPlainSort) {
  std::mt19937 random(7);
  const char16_t units[] = {u'\0', u'a', u'b', u'\xFFFF', u'\xD842', u'Z'};
  for (int round = 0; round < 20; ++round) {
    std::vector<std::u16string> owned;
    const std::u16string shared(random() % 2 ? 0 : 1 + random() % 40, u'b');
    for (int i = 0; i < 300; ++i) {
      std::u16string s = random() % 2 ? shared : u"";
      for (auto n = random() % 8; n > 0; --n) s += units[random() % std::size(units)];
      owned.push_back(s);
      if (random() % 3 == 0) owned.push_back(s);
    }
    const std::vector<std::u16string_view> views(owned.begin(), owned.end());
    std::vector<std::uint32_t> offsets;
    const StringPool pool = StringPool::build(views, offsets);

    std::vector<std::u16string> sorted = owned;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::u16string expected;
    std::vector<std::size_t> starts;
    for (const auto& s : sorted) {
      starts.push_back(expected.size());
      expected += s;
      expected += u'\0';
    }
    ASSERT_EQ(std::u16string(pool.units().begin(), pool.units().end()), expected);
    for (std::size_t i = 0; i < owned.size(); ++i) {
      const auto at = std::lower_bound(sorted.begin(), sorted.end(), owned[i]) - sorted.begin();
      ASSERT_EQ(offsets[i], starts[at]);
    }
  }
}

// The sort shared out over threads (forced here on a few thousand strings)
// gives the order and the repeat marks of a plain sort, whatever the thread
// count, on paths that share long beginnings, repeats and NULs.
TEST(StringSort, OnSeveralThreadsSortsAsAPlainSort) {
  std::mt19937 random(11);
  const char16_t units[] = {u'\0', u'a', u'b', u'/', u'\xFFFF', u'\x65E5'};
  std::vector<std::u16string> owned;
  for (int i = 0; i < 6000; ++i) {
    std::u16string s = random() % 4 ? u"C:/Program Files/Vendor/" : u"";
    for (auto n = random() % 12; n > 0; --n) s += units[random() % std::size(units)];
    owned.push_back(s);
    if (random() % 4 == 0) owned.push_back(s);
  }
  std::vector<std::u16string_view> expected(owned.begin(), owned.end());
  std::sort(expected.begin(), expected.end());
  for (const unsigned threads : {1u, 2u, 3u, 8u}) {
    std::vector<StringRef> refs;
    for (std::size_t i = 0; i < owned.size(); ++i) {
      refs.push_back(StringRef{owned[i].data(), static_cast<std::uint32_t>(owned[i].size()),
                               static_cast<std::uint32_t>(i)});
    }
    std::vector<unsigned char> repeated;
    sortStrings(refs, repeated, ThreadUse{threads, 64});
    for (std::size_t i = 0; i < refs.size(); ++i) {
      ASSERT_EQ(refs[i].view(), expected[i]) << threads << " threads, position " << i;
      ASSERT_EQ(repeated[i] != 0, i > 0 && expected[i] == expected[i - 1])
          << threads << " threads, position " << i;
      ASSERT_EQ(refs[i].view(), std::u16string_view(owned[refs[i].index]))
          << threads << " threads: the index no longer names its string";
    }
  }
}

}  // namespace
