// The file of interface 2 is a well-formed XML document: a standard parser
// (libxml2's xmllint, which knows the declared encoding) reads from it the
// same commands and history.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/filters/filter_test_support.h"
#include "tests/support/temp_dir.h"
#include "utility/file/time_stamp.h"

namespace {

// The output of a shell command, or nullopt-like failure flag.
bool run(const std::string& command, std::string& output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  output.clear();
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  return pclose(pipe) == 0;
}

std::string xpath(const std::string& file, const std::string& expression) {
  std::string out;
  EXPECT_TRUE(run("xmllint --xpath '" + expression + "' '" + file + "'", out)) << expression;
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace

TEST(XmlExchangeStandardParser, ReadsTheSameDatabase) {
  std::string ignored;
  if (!run("command -v xmllint", ignored)) GTEST_SKIP() << "xmllint is not installed";

  FilterDatabase db;
  db.commands = {{u"メモ帳", u"C:/Windows/notepad.exe", u"<&>'\"", u"日本語のコメント"},
                 {u"b&", u"C:/b.exe", u"", u"a \"q\" 'a'"}};
  db.history = {{u"め<", 1, 1057395780}, {u"b", 0, 5}};
  const auto result = filter_test::convert(2, filter_test::binaryOf(db));
  ASSERT_TRUE(result.ok);
  test_support::TempDir dir;
  const std::string file = test_support::toUtf8(dir.writeFile(u"db.xml", result.output));

  ASSERT_TRUE(run("xmllint --noout '" + file + "' 2>&1", ignored)) << ignored;
  const FilterDatabase written = filter_test::readStrict(filter_test::binaryOf(db));
  const char* fields[] = {"keyword", "path", "args", "comment"};
  auto fieldsOf = [](const Command& c) {
    return std::vector<std::string>{test_support::toUtf8(c.keyword), test_support::toUtf8(c.path),
                                    test_support::toUtf8(c.args), test_support::toUtf8(c.comment)};
  };
  EXPECT_EQ(xpath(file, "count(/CmdDB/Command/item)"), "2");
  for (std::size_t i = 0; i < written.commands.size(); ++i) {
    const std::string item = "/CmdDB/Command/item[" + std::to_string(i + 1) + "]";
    const auto expected = fieldsOf(written.commands[i]);
    for (int f = 0; f < 4; ++f) {
      EXPECT_EQ(xpath(file, "string(" + item + "/@" + fields[f] + ")"), expected[f])
          << item << " " << fields[f];
    }
  }
  EXPECT_EQ(xpath(file, "count(/CmdDB/History/item)"), "2");
  EXPECT_EQ(xpath(file, "string(/CmdDB/@version)"), "1.0");
  for (std::size_t i = 0; i < written.history.size(); ++i) {
    const std::string item = "/CmdDB/History/item[" + std::to_string(i + 1) + "]";
    const auto& h = written.history[i];
    EXPECT_EQ(xpath(file, "string(" + item + "/@keyword)"), test_support::toUtf8(h.text));
    EXPECT_EQ(xpath(file, "string(" + item + "/@time)"),
              test_support::toUtf8(tansy::dateTimeText(tansy::toDateTime(h.time))));
    const auto expected = fieldsOf(written.commands[h.command]);
    for (int f = 0; f < 4; ++f) {
      EXPECT_EQ(xpath(file, "string(" + item + "/cmd_item/@" + fields[f] + ")"), expected[f])
          << item;
    }
  }
  EXPECT_EQ(xpath(file, "string(/CmdDB/History/item[@keyword=\"b\"]/@time)"),
            "1970/01/01 00:00:05");
  EXPECT_EQ(xpath(file, "string(/CmdDB/History/item[@keyword=\"め<\"]/@time)"),
            "2003/07/05 09:03:00");
}
