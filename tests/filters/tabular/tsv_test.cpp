// The TSV table: interface 2 writes it from ver 1.0, interface 3 reads it
// back. No quoting: a quote is text, and what would split a row becomes a
// space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/filters/tabular/tabular_test_support.h"

using tabular_test::commandsOf;
using tabular_test::kFromTsv;
using tabular_test::kToTsv;
using tabular_test::readError;
using tabular_test::tableOf;
using tabular_test::utf8;

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::string kHeader = "keyword\tpath\targs\tcomment\r\n";

}  // namespace

TEST(TsvTable, WrittenWithByteOrderMarkHeaderAndCrLf) {
  FilterDatabase db;
  db.commands = {{u"a", u"C:/a.exe", u"-x", u"first"},
                 {u"メモ帳", u"C:/Windows/notepad.exe", u"", u"日本語のコメント"}};
  db.history = {{u"a", 0, 1000}};
  EXPECT_EQ(tableOf(db, kToTsv),
            kBom + kHeader + "a\tC:/a.exe\t'-x\tfirst\r\n" +
                utf8(u"メモ帳\tC:/Windows/notepad.exe\t\t日本語のコメント\r\n"));
  FilterDatabase empty;
  EXPECT_EQ(tableOf(empty, kToTsv), kBom + kHeader);
}

TEST(TsvTable, FieldsAreWrittenWithoutQuoting) {
  const struct {
    std::u16string field, written;
  } cases[] = {
      {u"plain", u"plain"},
      {u"", u""},
      {u"a,b", u"a,b"},
      {u"say \"hi\"", u"say \"hi\""},
      {u"\"", u"\""},
      {u"tab\there", u"tab here"},
      {u"two\r\nlines", u"two  lines"},
      {u"lone\rcr\nlf", u"lone cr lf"},
      {u" spaces ", u" spaces "},
      {u"日本語 テキスト", u"日本語 テキスト"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.field));
    FilterDatabase db;
    db.commands = {{c.field, c.field, c.field, c.field}};
    const std::string table = tableOf(db, kToTsv);
    const std::string w = utf8(c.written);
    EXPECT_EQ(table, kBom + kHeader + w + "\t" + w + "\t" + w + "\t" + w + "\r\n");
    EXPECT_EQ(commandsOf(table, kFromTsv),
              (std::vector<Command>{{c.written, c.written, c.written, c.written}}));
  }
}

TEST(TsvTable, ReadingAcceptsEveryFormOfTheSameTable) {
  const std::vector<Command> expected = {{u"\"a\"", u"C:/a.exe", u"-x", u""},
                                         {u"b", u"", u"", u"コメント"}};
  const std::string rows = "\"a\"\tC:/a.exe\t-x\t\r\nb\t\t\t" + utf8(u"コメント");
  const std::string inputs[] = {
      kBom + kHeader + rows + "\r\n",
      kHeader + rows,
      kBom + "keyword\tpath\targs\tcomment\n\"a\"\tC:/a.exe\t-x\t\nb\t\t\t" + utf8(u"コメント") +
          "\n",
  };
  for (const auto& input : inputs) {
    SCOPED_TRACE(testing::PrintToString(input));
    EXPECT_EQ(commandsOf(input, kFromTsv), expected);
  }
}

TEST(TsvTable, MalformedTablesNameTheirLine) {
  const std::u16string header =
      u"1行目: 見出し行が keyword, path, args, comment の4列ではありません。";
  const struct {
    std::string table;
    std::u16string detail;
  } cases[] = {
      {"", header},
      {kBom, header},
      {"keyword,path,args,comment\r\n", header},
      {"\"keyword\"\t\"path\"\t\"args\"\t\"comment\"\r\n", header},
      {"keyword\tpath\targs\tcomment\t\r\n", header},
      {kHeader + "a\tb\tc\r\n", u"2行目: 列の数が4つではありません。"},
      {kHeader + "a\tb\tc\td\te\r\n", u"2行目: 列の数が4つではありません。"},
      {kHeader + "a\tb\tc\td\r\n\r\n", u"3行目: 列の数が4つではありません。"},
      {kHeader + "a,b,c,d\r\n", u"2行目: 列の数が4つではありません。"},
      {kHeader + "a\tb\rc\td\r\n", u"2行目: LFの続かないCRがあります。"},
      {kHeader + "a\tb\tc\td\ne\tf\tg\th\r", u"3行目: LFの続かないCRがあります。"},
      {kHeader + std::string("a\tb\tc\t\0\r\n", 9), u"2行目: NUL文字があります。"},
      {kHeader + "a\tb\tc\td\r\n\xE3\x81\x82\xE3\tb\tc\td\r\n",
       u"3行目: UTF-8として正しくないバイトがあります。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.table));
    EXPECT_EQ(readError(c.table, TableDialect::Tsv), c.detail);
  }
}

TEST(TsvTable, RowsAcrossBlockBoundaries) {
  const std::size_t block = 64 * 1024;
  const std::string tail = "\tb\t\"c\t\r\ne\tf\tg\th\r\n";
  for (std::size_t n = block - kHeader.size() - 14; n <= block - kHeader.size() + 2; ++n) {
    SCOPED_TRACE(n);
    const std::vector<Command> expected = {{u"e", u"f", u"g", u"h"},
                                           {std::u16string(n, u'p'), u"b", u"\"c", u""}};
    ASSERT_EQ(commandsOf(kHeader + std::string(n, 'p') + tail, kFromTsv), expected);
  }
}
