// RealOpener's keyword file: interface 4 reads it, interface 5 writes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/filters/filter_test_support.h"

using filter_test::convert;
using filter_test::cp932;
using filter_test::readStrict;

namespace {

std::vector<Command> importKeywords(const std::string& bytes) {
  const auto result = convert(4, bytes);
  EXPECT_TRUE(result.ok);
  if (!result.ok) return {};
  const FilterDatabase db = readStrict(result.output);
  EXPECT_TRUE(db.history.empty());
  return db.commands;
}

}  // namespace

TEST(KeywordFile, LineEndsAreDetected) {
  const std::vector<Command> expected = {{u"x", u"y", u"-z", u""},
                                         {u"メモ", u"C:/notepad.exe", u"", u""}};
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    const std::string e = end;
    EXPECT_EQ(importKeywords(cp932(u"x") + e + "y" + e + "-z" + e + cp932(u"メモ") + e +
                             "C:/notepad.exe" + e + e),
              expected);
    // Without the last line end.
    EXPECT_EQ(
        importKeywords("x" + e + "y" + e + "-z" + e + cp932(u"メモ") + e + "C:/notepad.exe" + e),
        expected);
  }
}

TEST(KeywordFile, LfInsideCrLfTextIsPartOfTheLine) {
  EXPECT_EQ(importKeywords("a\r\nb\nc\r\n\r\n"), (std::vector<Command>{{u"a", u"b\nc", u"", u""}}));
}

TEST(KeywordFile, IncompleteTriples) {
  // The empty path drops its triple; the next one is still read in step. A
  // last, partial triple stays when keyword and path are there.
  EXPECT_EQ(importKeywords("a\r\n\r\nargs\r\nb\r\nB\r\n\r\n\r\nnothing\r\n\r\nc\r\nC"),
            (std::vector<Command>{{u"b", u"B", u"", u""}, {u"c", u"C", u"", u""}}));
  EXPECT_TRUE(importKeywords("\r\n\r\n\r\n").empty());
  EXPECT_FALSE(convert(4, "a\r\n\x81\r\n").ok);  // a lead byte without its trail byte
}

TEST(KeywordFile, WriterDropsCommentsAndHistory) {
  FilterDatabase db;
  db.commands = {{u"b", u"C:/b.exe", u"", u"comment"}, {u"あ", u"C:/日本.exe", u"-x", u"コメント"}};
  db.history = {{u"b", 0, 5}};
  const auto result = convert(5, filter_test::binaryOf(db));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.output, "b\r\nC:/b.exe\r\n\r\n" + cp932(u"あ\r\nC:/日本.exe\r\n-x\r\n"));
  EXPECT_EQ(
      importKeywords(result.output),
      (std::vector<Command>{{u"b", u"C:/b.exe", u"", u""}, {u"あ", u"C:/日本.exe", u"-x", u""}}));
}

// A line end inside a field would shift every later triple when the file is
// read back.
TEST(KeywordFile, LineEndsInsideFieldsBecomeSpaces) {
  FilterDatabase db;
  db.commands = {{u"a\r\nb", u"p\rq", u"x\ny", u""}, {u"z", u"Z", u"", u""}};
  const auto result = convert(5, filter_test::binaryOf(db));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.output, "a  b\r\np q\r\nx y\r\nz\r\nZ\r\n\r\n");
  EXPECT_EQ(importKeywords(result.output).size(), 2u);
}

TEST(KeywordFile, TextWithoutCp932FormFailsTheWriter) {
  FilterDatabase db;
  db.commands = {{u"k", u"C:/\U0001F600", u"", u""}};
  EXPECT_FALSE(convert(5, filter_test::binaryOf(db)).ok);
}
