// The CSV table: interface 0 writes it from ver 1.0, interface 1 reads it
// back; the reader's errors are checked on the reader itself, where their
// details can be seen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/filters/tabular/tabular_test_support.h"

using tabular_test::commandsOf;
using tabular_test::kFromCsv;
using tabular_test::kToCsv;
using tabular_test::readError;
using tabular_test::tableOf;
using tabular_test::utf8;

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::string kHeader = "keyword,path,args,comment\r\n";

}  // namespace

TEST(CsvTable, WrittenWithByteOrderMarkHeaderAndCrLf) {
  FilterDatabase db;
  db.commands = {{u"メモ帳", u"C:/Windows/notepad.exe", u"", u"日本語のコメント"},
                 {u"a", u"C:/a.exe", u"-x", u"first"}};
  db.history = {{u"a", 1, 1000}, {u"め", 0, 2000}};
  // Ver 1.0 keeps its commands in table order: "a" first.
  EXPECT_EQ(tableOf(db, kToCsv), kBom + kHeader + "a,C:/a.exe,'-x,first\r\n" +
                                     utf8(u"メモ帳,C:/Windows/notepad.exe,,日本語のコメント\r\n"));
  FilterDatabase empty;
  EXPECT_EQ(tableOf(empty, kToCsv), kBom + kHeader);
}

// Each field is quoted exactly when a reader would otherwise split or change
// it, and reads back as it was, in every column.
TEST(CsvTable, QuotingEdgeCases) {
  const struct {
    std::u16string field;
    std::string written;
  } cases[] = {
      {u"plain", "plain"},
      {u"", ""},
      {u"a,b", "\"a,b\""},
      {u"say \"hi\"", "\"say \"\"hi\"\"\""},
      {u"\"", "\"\"\"\""},
      {u"\"\"", "\"\"\"\"\"\""},
      {u"two\r\nlines", "\"two\r\nlines\""},
      {u"lone\rcr", "\"lone\rcr\""},
      {u"lone\nlf", "\"lone\nlf\""},
      {u"\r\n", "\"'\r\n\""},
      {u" leading", "\" leading\""},
      {u"trailing ", "\"trailing \""},
      {u"\ttab", "'\ttab"},
      {u"\t tab", "'\t tab"},
      {u"in side", "in side"},
      {u"in\tside", "in\tside"},
      {u"'single'", "''single'"},
      {u" 'single'", "\" 'single'\""},
      {u"C:/Program Files/アプリ/起動.exe", utf8(u"C:/Program Files/アプリ/起動.exe")},
      {u"「引用」, \"日本語\"", utf8(u"\"「引用」, \"\"日本語\"\"\"")},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\uFEFFmark", "\xEF\xBB\xBFmark"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.field));
    FilterDatabase db;
    db.commands = {{c.field, c.field, c.field, c.field}};
    const std::string table = tableOf(db, kToCsv);
    const std::string& w = c.written;
    EXPECT_EQ(table, kBom + kHeader + w + "," + w + "," + w + "," + w + "\r\n");
    EXPECT_EQ(commandsOf(table, kFromCsv), db.commands);
  }
}

// What other programs write, and people by hand: no byte order mark, LF
// line ends, no line end after the last row, quotes where none are needed.
TEST(CsvTable, ReadingAcceptsEveryFormOfTheSameTable) {
  const std::vector<Command> expected = {{u"a", u"C:/a.exe", u"-x", u""},
                                         {u"b", u"", u"", u"コメント"}};
  const std::string inputs[] = {
      kBom + kHeader + "a,C:/a.exe,-x,\r\nb,,," + utf8(u"コメント") + "\r\n",
      kHeader + "a,C:/a.exe,-x,\r\nb,,," + utf8(u"コメント") + "\r\n",
      kBom + "keyword,path,args,comment\na,C:/a.exe,-x,\nb,,," + utf8(u"コメント") + "\n",
      kBom + kHeader + "a,C:/a.exe,-x,\r\nb,,," + utf8(u"コメント"),
      kBom + "keyword,path,args,comment\r\na,C:/a.exe,-x,\nb,,," + utf8(u"コメント"),
      kBom + "\"keyword\",\"path\",\"args\",\"comment\"\r\n" +
          "\"a\",\"C:/a.exe\",\"-x\",\"\"\r\n\"b\",\"\",\"\",\"" + utf8(u"コメント") + "\"\r\n",
      // Rows in any order: the database takes its own.
      kBom + kHeader + "b,,," + utf8(u"コメント") + "\r\na,C:/a.exe,-x,\r\n",
  };
  for (const auto& input : inputs) {
    SCOPED_TRACE(testing::PrintToString(input));
    EXPECT_EQ(commandsOf(input, kFromCsv), expected);
  }
}

// A command list saved by a spreadsheet program's CSV export ("CSV UTF-8"):
// byte order mark, CR LF between rows, LF alone for a line break inside a
// cell, which is then quoted, as is every cell with a comma or a quote;
// empty cells are empty; rows come in the sheet's order.
TEST(CsvTable, SpreadsheetExport) {
  const std::string exported =
      kBom + "keyword,path,args,comment\r\n" +
      utf8(u"メモ帳,C:\\Windows\\notepad.exe,,\"よく使う\nエディタ\"\r\n") +
      "calc,C:\\Windows\\System32\\calc.exe,,\r\n" +
      utf8(
          u"表計算,\"C:\\Program Files\\Office\\sheet.exe\",\"/open \"\"%1\"\"\",\"集計, "
          u"月次\"\r\n") +
      "Browser,https://example.com/?q=a&b=c,,\" spaces kept \"\r\n" + ",,,\r\n" +
      utf8(u"ﾒﾓ,notes.txt,,\"複数行\r\nCR LF入り\"\r\n");
  const std::vector<Command> expected = {
      {u"", u"", u"", u""},
      {u"Browser", u"https://example.com/?q=a&b=c", u"", u" spaces kept "},
      {u"calc", u"C:\\Windows\\System32\\calc.exe", u"", u""},
      {u"メモ帳", u"C:\\Windows\\notepad.exe", u"", u"よく使う\nエディタ"},
      {u"表計算", u"C:\\Program Files\\Office\\sheet.exe", u"/open \"%1\"", u"集計, 月次"},
      {u"ﾒﾓ", u"notes.txt", u"", u"複数行\r\nCR LF入り"},
  };
  EXPECT_EQ(commandsOf(exported, kFromCsv), expected);
}

TEST(CsvTable, MalformedTablesNameTheirLine) {
  const std::u16string header =
      u"1行目: 見出し行が keyword, path, args, comment の4列ではありません。";
  const struct {
    std::string table;
    std::u16string detail;
  } cases[] = {
      {"", header},
      {kBom, header},
      {"\r\n", header},
      {"keyword,path,args\r\na,b,c\r\n", header},
      {"Keyword,path,args,comment\r\n", header},
      {"keyword,path,args,comment,\r\n", header},
      {"keyword, path,args,comment\r\n", header},
      {"keyword\tpath\targs\tcomment\r\n", header},
      {kBom + kBom + kHeader, header},
      {"\xEF\xBBkeyword,path,args,comment\r\n", u"1行目: UTF-8として正しくないバイトがあります。"},
      {kHeader + "a,b,c\r\n", u"2行目: 列の数が4つではありません。"},
      {kHeader + "a,b,c,d,e\r\n", u"2行目: 列の数が4つではありません。"},
      {kHeader + "a,b,c,d,\r\n", u"2行目: 列の数が4つではありません。"},
      {kHeader + "a,b,c,d\r\n\r\n", u"3行目: 列の数が4つではありません。"},
      {kHeader + "a,b,c,d\r\n\r\ne,f,g,h\r\n", u"3行目: 列の数が4つではありません。"},
      // The row of lines 2 and 3 is whole; the next one starts on line 4.
      {kHeader + "a,\"x\r\ny\",c,d\r\ne,f\r\n", u"4行目: 列の数が4つではありません。"},
      // A lone CR inside quotes ends a line too, and so does LF alone.
      {kHeader + "a,\"x\ry\",c,d\r\ne,f\r\n", u"4行目: 列の数が4つではありません。"},
      {"keyword,path,args,comment\na,b,c,d\nx\n", u"3行目: 列の数が4つではありません。"},
      {kHeader + "a,\"open,c,d\r\nmore\r\n", u"2行目: 引用符が閉じられていません。"},
      {kHeader + "a,b,c,d\r\ne,f,g,\"", u"3行目: 引用符が閉じられていません。"},
      {kHeader + "a,\"q\"x,c,d\r\n", u"2行目: 閉じた引用符の後に区切り文字も改行もありません。"},
      {kHeader + "a,\"q\" ,c,d\r\n", u"2行目: 閉じた引用符の後に区切り文字も改行もありません。"},
      {kHeader + "a,\"x\ny\"\"\"z,c,d\r\n",
       u"3行目: 閉じた引用符の後に区切り文字も改行もありません。"},
      {kHeader + "a,b\"c,d,e\r\n", u"2行目: 引用符で囲まれていない列に引用符があります。"},
      {kHeader + "a, \"b\",c,d\r\n", u"2行目: 引用符で囲まれていない列に引用符があります。"},
      {kHeader + "a,b,c,d\"\r\n", u"2行目: 引用符で囲まれていない列に引用符があります。"},
      {kHeader + "a,b\rc,d,e\r\n", u"2行目: LFの続かないCRがあります。"},
      {kHeader + "a,b,c,d\r", u"2行目: LFの続かないCRがあります。"},
      {kHeader + "a,\"b\"\r,c,d\r\n", u"2行目: LFの続かないCRがあります。"},
      {"keyword,path,args,comment\r\r\n", u"1行目: LFの続かないCRがあります。"},
      {kHeader + std::string("a,b\0,c,d\r\n", 10), u"2行目: NUL文字があります。"},
      {kHeader + std::string("a,\"x\r\nb\0\",c,d\r\n", 15), u"3行目: NUL文字があります。"},
      {kHeader + std::string("a,\"b\"\0,c,d\r\n", 12), u"2行目: NUL文字があります。"},
      {kHeader + "a,\"x\ny\xFF\",c,d\r\n", u"3行目: UTF-8として正しくないバイトがあります。"},
      {kHeader + "a,\"x\r\ny\",c,d\r\nb,\xC0\xAF,c,d\r\n",
       u"4行目: UTF-8として正しくないバイトがあります。"},
      {kHeader + "a,b,c,\xE3\x81", u"2行目: UTF-8として正しくないバイトがあります。"},
      {kHeader + "a,b,c,\xED\xA0\x80\r\n", u"2行目: UTF-8として正しくないバイトがあります。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.table));
    EXPECT_EQ(readError(c.table, TableDialect::Csv), c.detail);
  }
}

// The source is read in blocks of 64 KiB: every piece of a row that the
// reader decides on (a separator, a doubled or closing quote, CR LF, a line
// end inside quotes) must read the same when a block ends inside it or just
// before it.
TEST(CsvTable, RowsAcrossBlockBoundaries) {
  const std::size_t block = 64 * 1024;
  const std::string tail = ",\"x\"\"y\r\nz\",\"\"\"\",d\r\ne,f,g,h\r\n";
  for (std::size_t n = block - kHeader.size() - 24; n <= block - kHeader.size() + 2; ++n) {
    SCOPED_TRACE(n);
    const std::string pad(n, 'p');
    const std::vector<Command> commands = commandsOf(kHeader + pad + tail, kFromCsv);
    const std::vector<Command> expected = {{u"e", u"f", u"g", u"h"},
                                           {std::u16string(n, u'p'), u"x\"y\r\nz", u"\"", u"d"}};
    ASSERT_EQ(commands, expected);
    EXPECT_EQ(readError(kHeader + pad + ",b,c,d\r\nx\r\n", TableDialect::Csv),
              u"3行目: 列の数が4つではありません。");
  }
}

// Large fields and many rows read in time and memory that grow with the
// source (the fuzz target and the benchmark watch the bounds).
TEST(CsvTable, LargeFieldsAndManyRows) {
  std::u16string big;
  for (int i = 0; i < 30000; ++i) big += u"長い\"フィールド\", ";
  FilterDatabase db;
  db.commands = {{u"big", big, big, big}};
  for (int i = 0; i < 50000; ++i) {
    const char16_t letter = static_cast<char16_t>(u'a' + i % 26);
    db.commands.push_back({u"k" + std::u16string(1, letter), u"", u"", u""});
  }
  const std::string table = tableOf(db, kToCsv);
  const std::vector<Command> back = commandsOf(table, kFromCsv);
  ASSERT_EQ(back.size(), db.commands.size());
  EXPECT_EQ(back.front().path, big);
  EXPECT_EQ(back.front().comment, big);
}
