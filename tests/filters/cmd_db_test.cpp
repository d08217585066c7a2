// The older XML database ver 0.1: interface 0 reads it, interface 1 writes
// it.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "filters/cmd_db_format.h"
#include "tests/filters/filter_test_support.h"
#include "utility/stream/memory_stream.h"

using filter_test::convert;
using filter_test::cp932;
using filter_test::readStrict;

namespace {

const std::string kEmptyDatabase = std::string("\1", 1) + std::string(19, '\0');

// The CP932 text through interface 0, read back from its ver 1.0 output.
FilterDatabase importCmdDb(const std::u16string& text) {
  const auto result = convert(0, cp932(text));
  EXPECT_TRUE(result.ok);
  return result.ok ? readStrict(result.output) : FilterDatabase{};
}

// 2003/07/05 09:03:00 UTC.
constexpr std::uint32_t kJuly2003 = 1057395780;

}  // namespace

TEST(CmdDb, WriterLayout) {
  FilterDatabase db;
  db.commands = {{u"メモ", u"C:/Windows/notepad.exe", u"a&b", u"書く <text>"},
                 {u"x", u"y", u"", u""}};
  // The file puts "x" first (its lower keyword is smaller), so the writer does.
  db.history = {{u"め", 0, kJuly2003}};
  const auto result = convert(1, filter_test::binaryOf(db));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(filter_test::fromCp932(result.output),
            u"<CmdDB>\n"
            u"\t<command>\n"
            u"\t\t<item keyword=\"x\" path=\"y\" args=\"\"></item>\n"
            u"\t\t<item keyword=\"メモ\" path=\"C:/Windows/notepad.exe\" args=\"a&amp;b\">書く "
            u"&lt;text&gt;</item>\n"
            u"\t</command>\n"
            u"\t<history>\n"
            u"\t\t<item keyword=\"め\" command=\"メモ\" date=\"2003/07/05 09:03:00\"/>\n"
            u"\t</history>\n"
            u"</CmdDB>");
}

TEST(CmdDb, EmptyDatabaseLayout) {
  const auto result = convert(1, kEmptyDatabase);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.output, "<CmdDB>\n\t<command></command>\n\t<history></history>\n</CmdDB>");
}

TEST(CmdDb, ReadsCommandsAndHistory) {
  const FilterDatabase db = importCmdDb(
      u"<other><CmdDB/></other>"
      u"<CmdDB attr=\"skipped\">\n"
      u"  <command>\n"
      u"    <item path=\"C:/b.exe\" keyword=\"b\" extra=\"?\">second\r\nline\tend</item>\n"
      u"    <note/>\n"
      u"    <item keyword=\"日本\" args=\"-v\"><sub>skipped</sub>first text<more/>not read</item>\n"
      u"    <item/>\n"
      u"  </command>\n"
      u"  <history>\n"
      u"    <item keyword=\"に\" command=\"日本\" time=\"2003/07/05 09:03:00\"/>\n"
      u"    <item keyword=\"z\" command=\"nobody\" time=\"2003/07/05 09:03:00\"/>\n"
      u"    <item keyword=\"b\" command=\"b\"/>\n"
      u"  </history>\n"
      u"  <command><item keyword=\"a\">x</item></command>\n"
      u"</CmdDB>");
  ASSERT_EQ(db.commands.size(), 4u);
  EXPECT_EQ(db.commands[0], (Command{u"", u"", u"", u""}));
  EXPECT_EQ(db.commands[1], (Command{u"a", u"", u"", u"x"}));
  EXPECT_EQ(db.commands[2], (Command{u"b", u"C:/b.exe", u"", u"second  line end"}));
  EXPECT_EQ(db.commands[3], (Command{u"日本", u"", u"-v", u"first text"}));
  // The usage naming no command is dropped; a missing time is 0.
  const std::vector<filter_test::Usage> expected = {{u"b", db.commands[2], 0},
                                                    {u"に", db.commands[3], kJuly2003}};
  EXPECT_EQ(filter_test::usagesOf(db), expected);
}

// Interface 1 writes "date"; interface 0 takes "time" and, without it,
// "date", so a file of either origin keeps its times.
TEST(CmdDb, HistoryTimeAttributes) {
  const FilterDatabase db = importCmdDb(
      u"<CmdDB><command><item keyword=\"k\">c</item></command><history>"
      u"<item keyword=\"t\" command=\"k\" time=\"2003/07/05 09:03:00\"/>"
      u"<item keyword=\"d\" command=\"k\" date=\"2003/07/05 09:03:00\"/>"
      u"<item keyword=\"both\" command=\"k\" date=\"2001/01/01 00:00:00\" time=\"2003/07/05 "
      u"09:03:00\"/>"
      u"<item keyword=\"bad\" command=\"k\" time=\"garbage\"/>"
      u"</history></CmdDB>");
  ASSERT_EQ(db.history.size(), 4u);
  for (const auto& h : db.history) {
    if (h.text == u"bad") {
      EXPECT_EQ(h.time, 0u);
    } else {
      EXPECT_EQ(h.time, kJuly2003) << filter_test::cp932(h.text);
    }
  }
}

// Two commands with one keyword: the usages attach to the first in command
// order, and the writer keeps one usage per (text, command).
TEST(CmdDb, SharedKeywordAttachesToTheFirstCommand) {
  const FilterDatabase db = importCmdDb(
      u"<CmdDB><command><item keyword=\"k\" path=\"z\"/><item keyword=\"k\" "
      u"path=\"a\"/></command><history>"
      u"<item keyword=\"t\" command=\"k\" time=\"2003/07/05 09:03:00\"/>"
      u"<item keyword=\"t\" command=\"k\" time=\"2004/07/05 09:03:00\"/>"
      u"</history></CmdDB>");
  ASSERT_EQ(db.commands.size(), 2u);
  ASSERT_EQ(db.history.size(), 1u);
  EXPECT_EQ(db.commands[db.history[0].command].path, u"a");
  EXPECT_GT(db.history[0].time, kJuly2003);
}

TEST(CmdDb, EmptyCommandListGivesAnEmptyDatabase) {
  const auto result = convert(0, "<CmdDB><command></command></CmdDB>");
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.output, kEmptyDatabase);
}

TEST(CmdDb, BadInput) {
  const std::string cases[] = {
      "",
      "<command><item keyword=\"k\"/></command>",                        // no CmdDB
      "<CmdDB><command>",                                                // unclosed
      "<CmdDB></command>",                                               // wrong end tag
      "<CmdDB><command><item keyword=\"k\" / ></command></CmdDB>",       // stray "/"
      "<CmdDB><-x></CmdDB>",                                             // bad comment
      "<CmdDB><command><item keyword=\"\x81\x20\"/></command></CmdDB>",  // no CP932 character
  };
  for (const auto& bytes : cases) EXPECT_FALSE(convert(0, bytes).ok) << bytes;
}

TEST(CmdDb, TextWithoutCp932FormFailsTheWriter) {
  FilterDatabase db;
  db.commands = {{u"emoji \U0001F600", u"p", u"", u""}};
  EXPECT_FALSE(convert(1, filter_test::binaryOf(db)).ok);
}

// The reader attaches the usages itself rather than through buildDatabase's
// command descriptions; the result must be exactly buildDatabase's, orders
// included: random files of several command and history lists in any order,
// keywords that differ only in case, shared keywords, usages of no command.
TEST(CmdDb, ReaderGivesWhatBuildDatabaseGives) {
  std::mt19937 random(11);
  const std::u16string keywords[] = {u"a", u"A",    u"ab",   u"aB", u"Ab",
                                     u"b", u"メモ", u"めも", u"",   u"zz"};
  auto pick = [&](const auto& from) { return from[random() % std::size(from)]; };
  const std::u16string paths[] = {u"", u"p", u"q"};
  for (int round = 0; round < 200; ++round) {
    std::vector<Command> commands;
    std::vector<PendingHistoryEntry> pending;
    std::u16string text = u"<CmdDB>";
    for (auto lists = random() % 5; lists > 0; --lists) {
      if (random() % 2) {
        text += u"<command>";
        for (auto n = random() % 6; n > 0; --n) {
          Command c{pick(keywords), pick(paths), pick(paths), pick(paths)};
          text += u"<item keyword=\"" + c.keyword + u"\" path=\"" + c.path + u"\" args=\"" +
                  c.args + u"\">" + c.comment + u"</item>";
          commands.push_back(c);
        }
        text += u"</command>";
      } else {
        text += u"<history>";
        for (auto n = random() % 8; n > 0; --n) {
          PendingHistoryEntry h;
          h.text = pick(paths);
          h.command.keyword = pick(keywords);
          h.time = 1000000000u + static_cast<std::uint32_t>(random() % 4);
          text += u"<item keyword=\"" + h.text + u"\" command=\"" + h.command.keyword +
                  u"\" time=\"2001/09/09 01:46:4" + static_cast<char16_t>(u'0' + h.time % 10) +
                  u"\"/>";
          pending.push_back(h);
        }
        text += u"</history>";
      }
    }
    text += u"</CmdDB>";

    FilterDatabase expected;
    buildDatabase(expected, commands, pending, MatchRule::Keyword);
    tansy::MemoryInputStream in(cp932(text));
    FilterDatabase read;
    readCmdDbFile(in, read);
    ASSERT_EQ(read.commands, expected.commands) << cp932(text);
    ASSERT_EQ(read.history, expected.history) << cp932(text);
  }
}
