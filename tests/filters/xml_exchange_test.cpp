// The XML exchange file ver 0.2: interface 2 writes it, interface 6 reads
// it.
#include <gtest/gtest.h>

#include <string>

#include "filters/xml_exchange_format.h"
#include "tests/filters/filter_test_support.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

using filter_test::convert;
using filter_test::readStrict;
using filter_test::utf16le;

namespace {

const std::u16string kDeclaration = u"<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-2\"?>\n";

std::string document(const std::u16string& body, const std::u16string& declaration = kDeclaration) {
  return "\xFF\xFE" + utf16le(declaration + body);
}

FilterDatabase importXml(const std::string& bytes) {
  const auto result = convert(6, bytes);
  EXPECT_TRUE(result.ok);
  return result.ok ? readStrict(result.output) : FilterDatabase{};
}

constexpr std::uint32_t kJuly2003 = 1057395780;  // 2003/07/05 09:03:00 UTC

}  // namespace

TEST(XmlExchange, WriterLayout) {
  FilterDatabase db;
  db.commands = {{u"a", u"C:/a.exe", u"<&>", u"'\""}};
  db.history = {{u"あ", 0, kJuly2003}};
  const auto result = convert(2, filter_test::binaryOf(db));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.output,
            document(u"<CmdDB version=\"1.0\">\n"
                     u"\t<Command count=\"1\">\n"
                     u"\t\t<item keyword=\"a\" path=\"C:/a.exe\" args=\"&lt;&amp;&gt;\" "
                     u"comment=\"&apos;&quot;\"></item>\n"
                     u"\t</Command>\n"
                     u"\t<History count=\"1\">\n"
                     u"\t\t<item keyword=\"あ\" time=\"2003/07/05 09:03:00\">\n"
                     u"\t\t\t<cmd_item keyword=\"a\" path=\"C:/a.exe\" args=\"&lt;&amp;&gt;\" "
                     u"comment=\"&apos;&quot;\"></cmd_item>\n"
                     u"\t\t</item>\n"
                     u"\t</History>\n"
                     u"</CmdDB>"));
}

TEST(XmlExchange, ReaderRules) {
  const FilterDatabase db = importXml(document(
      u"text before <CmdDB other=\"x\" version=\"1.0\">"
      u"<Skipped><Command/></Skipped>"
      u"<Command count=\"99999999999999999999\">"
      u"<item path=\"p\" keyword=\"k1\" args=\"a\" comment=\"c\"/>"
      u"<item keyword=\"k2\" x=\"1\" path=\"p\" comment=\"c\" args=\"a\"/>"
      u"<other/>"
      u"<item keyword=\"k3\" path=\"p\" args=\"a\" comment=\"c\"><child/></item>"
      u"</Command>"
      u"<History count=\"-5\">"
      u"<item keyword=\"t\" time=\"2003/07/05 09:03:00\"><x/><cmd_item keyword=\"k3\" path=\"p\" "
      u"args=\"a\" "
      u"comment=\"c\"/><cmd_item keyword=\"k1\"/></item>"
      u"<item keyword=\"no command\" time=\"2003/07/05 09:03:00\"/>"
      u"<item keyword=\"unknown\"><cmd_item keyword=\"k3\"/></item>"
      u"<item time=\"2003/07/05 09:03:00\" keyword=\"late time\"><cmd_item keyword=\"k1\"/></item>"
      u"</History>"
      u"<after/>"
      u"</CmdDB>"));
  ASSERT_EQ(db.commands.size(), 3u);
  // path stood before keyword: passed over while keyword was looked for.
  EXPECT_EQ(db.commands[0], (Command{u"k1", u"", u"", u""}));
  // comment before args: passed over while args was looked for.
  EXPECT_EQ(db.commands[1], (Command{u"k2", u"p", u"a", u""}));
  EXPECT_EQ(db.commands[2], (Command{u"k3", u"p", u"a", u"c"}));
  const std::vector<filter_test::Usage> expected = {{u"late time", db.commands[0], 0},
                                                    {u"t", db.commands[2], kJuly2003}};
  EXPECT_EQ(filter_test::usagesOf(db), expected);
}

TEST(XmlExchange, WithoutHistory) {
  const FilterDatabase db =
      importXml(document(u"<CmdDB version=\"1.0\"><Command/><Other/></CmdDB>"));
  EXPECT_TRUE(db.commands.empty());
  // No byte order mark is fine too.
  EXPECT_TRUE(convert(6, utf16le(kDeclaration + u"<CmdDB version=\"1.0\"><Command/></CmdDB>")).ok);
}

// Of the declaration only the encoding is checked: any version, either
// quote, a standalone part and no line end behind it are all accepted.
TEST(XmlExchange, DeclarationNeedsOnlyTheEncoding) {
  const std::u16string body =
      u"<CmdDB version=\"1.0\"><Command><item keyword=\"k\"/></Command></CmdDB>";
  for (const std::u16string declaration :
       {u"<?xml version=\"9.9\" encoding=\"ISO-10646-UCS-2\"?>",
        u"<?xml version='1.0' encoding='ISO-10646-UCS-2' standalone='yes'?>"}) {
    SCOPED_TRACE(filter_test::cp932(declaration));
    const FilterDatabase db = importXml(document(body, declaration));
    ASSERT_EQ(db.commands.size(), 1u);
    EXPECT_EQ(db.commands[0].keyword, u"k");
  }
}

TEST(XmlExchange, BadInput) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string detail;
  };
  const std::u16string body = u"<CmdDB version=\"1.0\"><Command/></CmdDB>";
  const Case cases[] = {
      {"no declaration", document(body, u""), u""},
      {"space before ?>", document(body, u"<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-2\" ?>"),
       u""},
      {"UTF-16 named", document(body, u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), u""},
      {"no encoding", document(body, u"<?xml version=\"1.0\"?>"), u""},
      {"no root", document(u"  "), u""},
      {"other root", document(u"<Database version=\"1.0\"><Command/></Database>"), u""},
      {"no version", document(u"<CmdDB><Command/></CmdDB>"), u"バージョンが不明です"},
      {"version 2.0", document(u"<CmdDB version=\"2.0\"><Command/></CmdDB>"),
       u"サポートしていないバージョンです。"},
      {"no Command", document(u"<CmdDB version=\"1.0\"><History/></CmdDB>"),
       u"コマンドデータがありません。"},
      {"unclosed", document(u"<CmdDB version=\"1.0\"><Command>"),
       u"以下の要素が閉じられていません。\n<CmdDB> <Command> "},
      {"multibyte", "\xFF\xFE" + filter_test::cp932(kDeclaration + body), u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(convert(6, c.bytes).ok);
    FilterDatabase db;
    tansy::MemoryInputStream in(c.bytes);
    try {
      readXmlExchangeFile(in, db);
      ADD_FAILURE() << "accepted";
    } catch (const tansy::Exception& e) {
      EXPECT_EQ(e.detail(), c.detail);
    }
  }
}

// Identical commands are legal; their usages all attach to the first, and
// the ver 1.0 writer keeps the newest per text, so the result reads back.
TEST(XmlExchange, IdenticalCommands) {
  const auto result = convert(
      6,
      document(u"<CmdDB version=\"1.0\"><Command><item keyword=\"k\"/><item "
               u"keyword=\"k\"/></Command><History>"
               u"<item keyword=\"t\" time=\"2003/07/05 09:03:00\"><cmd_item keyword=\"k\"/></item>"
               u"<item keyword=\"t\" time=\"2003/07/05 09:03:01\"><cmd_item keyword=\"k\"/></item>"
               u"</History></CmdDB>"));
  ASSERT_TRUE(result.ok);
  const FilterDatabase db = readStrict(result.output);
  ASSERT_EQ(db.commands.size(), 2u);
  ASSERT_EQ(db.history.size(), 1u);
  EXPECT_EQ(db.history[0].command, 0u);
  EXPECT_EQ(db.history[0].time, kJuly2003 + 1);
}
