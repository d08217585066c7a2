// The converter's command line: what each form of it asks for, and the
// usage error (with its text) for each form that asks for nothing runnable.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "converter/core/arguments.h"
#include "tests/support/thrown.h"

namespace {

using converter::Arguments;
using converter::parseArguments;
using converter::UsageError;
using Mode = Arguments::Mode;

std::string describe(const std::vector<std::u16string>& arguments) {
  std::string text;
  for (const auto& a : arguments) {
    std::ostringstream one;
    test_support::printUtf16(a, &one);
    text += one.str() + " ";
  }
  return text;
}

struct Accepted {
  std::vector<std::u16string> arguments;
  Mode mode;
  std::optional<std::u16string> from, to, filters;
  std::u16string input, output;
};

TEST(Arguments, AcceptedForms) {
  const Accepted cases[] = {
      {{u"in.kws", u"out.xml"}, Mode::Convert, {}, {}, {}, u"in.kws", u"out.xml"},
      {{u"--from", u"kws", u"--to", u"xml", u"in", u"out"},
       Mode::Convert,
       u"kws",
       u"xml",
       {},
       u"in",
       u"out"},
      // Options anywhere, values after "=", the value taken as it is.
      {{u"in", u"--to=Ruvo ver 0.2 XMLファイル", u"out", u"--from=KWS"},
       Mode::Convert,
       u"KWS",
       u"Ruvo ver 0.2 XMLファイル",
       {},
       u"in",
       u"out"},
      {{u"--filters", u"C:\\x\\DB_Filters", u"a", u"b"},
       Mode::Convert,
       {},
       {},
       u"C:\\x\\DB_Filters",
       u"a",
       u"b"},
      // A value may look like an option or be "-".
      {{u"--from", u"--list", u"-", u"-"}, Mode::Convert, u"--list", {}, {}, u"-", u"-"},
      {{u"--to=a=b", u"-", u"out"}, Mode::Convert, {}, u"a=b", {}, u"-", u"out"},
      // After "--" everything is a file name.
      {{u"--", u"--list", u"-h"}, Mode::Convert, {}, {}, {}, u"--list", u"-h"},
      {{u"--to", u"csv", u"--", u"-", u"--"}, Mode::Convert, {}, u"csv", {}, u"-", u"--"},
      {{u"データ.kws", u"変換後.csv"}, Mode::Convert, {}, {}, {}, u"データ.kws", u"変換後.csv"},
      {{u"--list"}, Mode::List, {}, {}, {}, u"", u""},
      {{u"--filters=lib", u"--list"}, Mode::List, {}, {}, u"lib", u"", u""},
      // Help wins over whatever follows it, also over what would be an
      // error.
      {{u"--help"}, Mode::Help, {}, {}, {}, u"", u""},
      {{u"a", u"-h", u"--bogus"}, Mode::Help, {}, {}, {}, u"", u""},
      {{u"--list", u"--help", u"x"}, Mode::Help, {}, {}, {}, u"", u""},
      // So does the version.
      {{u"--version"}, Mode::Version, {}, {}, {}, u"", u""},
      {{u"a", u"--version", u"--bogus"}, Mode::Version, {}, {}, {}, u"", u""},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(describe(c.arguments));
    const Arguments a = parseArguments(c.arguments);
    EXPECT_EQ(static_cast<int>(c.mode), static_cast<int>(a.mode));
    EXPECT_EQ(c.from, a.from);
    EXPECT_EQ(c.to, a.to);
    EXPECT_EQ(c.filters, a.filters);
    EXPECT_EQ(c.input, a.input);
    EXPECT_EQ(c.output, a.output);
  }
}

struct Refused {
  std::vector<std::u16string> arguments;
  std::u16string detail;
};

TEST(Arguments, RefusedForms) {
  const Refused cases[] = {
      {{}, u"入力と出力を1つずつ指定してください。"},
      {{u"only-input"}, u"入力と出力を1つずつ指定してください。"},
      {{u"a", u"b", u"c"}, u"入力と出力を1つずつ指定してください。"},
      {{u"--from", u"xml"}, u"入力と出力を1つずつ指定してください。"},
      {{u"a", u""}, u"空のファイル名が指定されました。"},
      {{u"", u"b"}, u"空のファイル名が指定されました。"},
      {{u"--bogus", u"a", u"b"}, u"未知のオプション \"--bogus\"が指定されました。"},
      {{u"-x", u"a", u"b"}, u"未知のオプション \"-x\"が指定されました。"},
      // Options are written exactly; the keyword manager's "/" options are
      // file names here, but a single dash with a long name is not.
      {{u"--From", u"xml", u"a", u"b"}, u"未知のオプション \"--From\"が指定されました。"},
      {{u"-from", u"xml", u"a", u"b"}, u"未知のオプション \"-from\"が指定されました。"},
      {{u"--bogus=1", u"a", u"b"}, u"未知のオプション \"--bogus\"が指定されました。"},
      {{u"a", u"b", u"--to"}, u"オプション \"--to\" に値が指定されていません。"},
      {{u"--from=", u"a", u"b"}, u"オプション \"--from\" に値が指定されていません。"},
      {{u"--filters", u"", u"a", u"b"}, u"オプション \"--filters\" に値が指定されていません。"},
      {{u"--to", u"xml", u"--to=csv", u"a", u"b"},
       u"オプション \"--to\" が2回以上指定されました。"},
      {{u"--list", u"--list"}, u"オプション \"--list\" が2回以上指定されました。"},
      {{u"--list", u"a"}, u"--list には入力、出力、--from、--to を指定できません。"},
      {{u"--list", u"--from", u"xml"}, u"--list には入力、出力、--from、--to を指定できません。"},
      {{u"--bogus", u"--help"}, u"未知のオプション \"--bogus\"が指定されました。"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(describe(c.arguments));
    const auto e = test_support::thrownBy<UsageError>([&] { parseArguments(c.arguments); });
    if (!e) continue;
    EXPECT_EQ(c.detail, e->detail());
    EXPECT_EQ(tansy::ErrorKind::BadUsage, e->kind());
    // The usage kind has no cause clause: the message is the detail.
    EXPECT_EQ(c.detail, e->message());
  }
}

}  // namespace
