// Conversions out of ver 1.0 and back keep what their formats can hold.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "filters/cmd_db_format.h"
#include "filters/xml_exchange_format.h"
#include "tests/filters/filter_test_support.h"
#include "utility/stream/memory_stream.h"

using filter_test::convert;
using filter_test::readStrict;
using filter_test::usagesOf;

namespace {

// Japanese text, the five escaped characters, keywords that differ only in
// case, empty fields and repeated texts. All of it has a CP932 form for ver
// 0.1 ("～" is U+FF5E: the wave dash U+301C has no exact one).
FilterDatabase sample() {
  FilterDatabase db;
  db.commands = {
      {u"メモ帳", u"C:/Windows/notepad.exe", u"", u"テキストを書く"},
      {u"Mail", u"C:/Program Files/mail.exe", u"-new \"to\"", u"a < b & c > 'd'"},
      {u"mail", u"C:/mail2.exe", u"", u""},
      {u"", u"", u"", u""},
      {u"漢字", u"D:/道具/ツール.exe", u"/開く", u"ー～"},
  };
  db.history = {
      {u"め", 0, 1057395780}, {u"m", 1, 1},  {u"m", 2, 4000000000u},
      {u"ma", 1, 1200000000}, {u"か", 4, 0},
  };
  return db;
}

// Through interface `out` and back through interface `back`.
FilterDatabase roundTrip(int out, int back, const FilterDatabase& db) {
  const auto exported = convert(out, filter_test::binaryOf(db));
  EXPECT_TRUE(exported.ok);
  const auto imported = convert(back, exported.output);
  EXPECT_TRUE(imported.ok);
  return imported.ok ? readStrict(imported.output) : FilterDatabase{};
}

}  // namespace

TEST(RoundTrip, XmlExchangeLosesNothing) {
  const FilterDatabase db = readStrict(filter_test::binaryOf(sample()));
  const FilterDatabase back = roundTrip(2, 6, db);
  EXPECT_EQ(back.commands, db.commands);
  EXPECT_EQ(usagesOf(back), usagesOf(db));
}

TEST(RoundTrip, CmdDbKeepsTimesAndAttachesByKeyword) {
  FilterDatabase db = readStrict(filter_test::binaryOf(sample()));
  const FilterDatabase back = roundTrip(1, 0, db);
  EXPECT_EQ(back.commands, db.commands);
  EXPECT_EQ(usagesOf(back), usagesOf(db));
}

TEST(RoundTrip, KeywordFileKeepsKeywordPathAndArgs) {
  FilterDatabase db = readStrict(filter_test::binaryOf(sample()));
  const FilterDatabase back = roundTrip(5, 4, db);
  std::vector<Command> expected;
  for (Command c : db.commands) {
    if (c.keyword.empty() || c.path.empty()) continue;
    c.comment.clear();
    expected.push_back(c);
  }
  EXPECT_EQ(back.commands, expected);
  EXPECT_TRUE(back.history.empty());
}

// Ver 1.0 to XML, XML to ver 1.0, and the result once more through every
// ver 1.0 reader.
TEST(RoundTrip, TwoThenSix) {
  const std::string file = filter_test::binaryOf(sample());
  const auto xml = convert(2, file);
  ASSERT_TRUE(xml.ok);
  const auto again = convert(6, xml.output);
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.output, file);
  for (const int i : {1, 2, 3, 5}) EXPECT_TRUE(convert(i, again.output).ok) << i;
}

TEST(RoundTrip, KeywordsDifferingInCaseKeepTheirOrder) {
  const auto result = convert(4, "b\r\nx\r\n\r\na\r\nx\r\n\r\nA\r\nx\r\n\r\n_\r\nx\r\n\r\n");
  ASSERT_TRUE(result.ok);
  const FilterDatabase db = readStrict(result.output);
  std::u16string order;
  for (const auto& c : db.commands) order += c.keyword;
  // Lower-case folding puts "_" before the letters.
  EXPECT_EQ(order, u"_Aab");
}

// A conversion into ver 1.0 lays the commands out while the usages are still
// being read; the file must be the one the writer makes from the finished
// database, byte for byte. Enough commands for the layout to get a thread of
// its own, in random order, keywords
// that differ in case, usages in the order of their texts (as a ver 1.0
// file keeps them, so the lookups jump about the list).
TEST(RoundTrip, LayingOutBesideTheReadingWritesTheSameBytes) {
  std::mt19937 random(5);
  const char16_t* const stems[] = {u"mail", u"Mail", u"メモ", u"note", u"ツール", u"a"};
  FilterDatabase db;
  for (int i = 0; i < 10000; ++i) {
    Command c;
    c.keyword = std::u16string(stems[random() % 6]) + std::u16string(1 + random() % 3, u'x');
    c.path = u"C:/Program Files/" + std::u16string(1, static_cast<char16_t>(u'A' + random() % 26)) +
             u"/" + c.keyword + u".exe";
    if (random() % 2) c.comment = u"コメント" + c.keyword;
    db.commands.push_back(c);
  }
  for (int i = 0; i < 4000; ++i) {
    const auto command = static_cast<std::uint32_t>(random() % db.commands.size());
    db.history.push_back({db.commands[command].keyword.substr(0, 1 + i % 3), command,
                          1000000000u + static_cast<std::uint32_t>(i)});
  }
  const std::string binary = filter_test::binaryOf(db);
  struct Case {
    int out, back;
    void (*read)(tansy::InputStream&, FilterDatabase&, const CommandsAlongside&);
  };
  for (const Case& c : {Case{2, 6, readXmlExchangeFile}, Case{1, 0, readCmdDbFile}}) {
    const auto exported = convert(c.out, binary);
    ASSERT_TRUE(exported.ok) << c.out;
    FilterDatabase read;
    tansy::MemoryInputStream in(exported.output);
    c.read(in, read, {});
    const auto imported = convert(c.back, exported.output);
    ASSERT_TRUE(imported.ok) << c.back;
    EXPECT_TRUE(imported.output == filter_test::binaryOf(read))
        << "interface " << c.back << " wrote other bytes than the writer on the finished database";
  }
}
