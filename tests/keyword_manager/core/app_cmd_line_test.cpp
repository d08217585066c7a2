// The keyword manager's command line: tokens, options and values, and the
// texts of its errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyword_manager/core/app_cmd_line.h"
#include "tests/support/thrown.h"

namespace {

using Tokens = std::vector<std::u16string>;

TEST(AppCmdLineTest, TokensAreSeparatedByWhiteSpaceAndQuotes) {
  struct Row {
    std::u16string line;
    Tokens tokens;
  };
  const Row rows[] = {
      {u"", {}},
      {u" \t\u3000 ", {}},
      {u"a.xml  b.xml", {u"a.xml", u"b.xml"}},
      {u"\"C:\\Program Files\\DB.ruvo_bin_10\" /autosave",
       {u"C:\\Program Files\\DB.ruvo_bin_10", u"/autosave"}},
      {u"'it is' /autosave", {u"it is", u"/autosave"}},
      // The other quote mark means nothing inside.
      {u"\"it's here\"", {u"it's here"}},
      {u"'say \"hi\"'", {u"say \"hi\""}},
      // An unterminated quote takes the rest of the line.
      {u"/load_path \"C:\\a b", {u"/load_path", u"C:\\a b"}},
      // A quote inside an unquoted token is an ordinary character.
      {u"ab\"c d\"", {u"ab\"c", u"d\""}},
      // A quoted token ends at its quote; what follows is the next token.
      {u"\"ab\"cd ef", {u"ab", u"cd", u"ef"}},
      {u"\"ab\"\"cd\"", {u"ab", u"cd"}},
      {u"\"\" x", {u"", u"x"}},
      {u"\"", {u""}},
      {u"x\u3000y", {u"x", u"y"}},  // the runtime's white space includes the ideographic space
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.tokens, AppCmdLine::tokenize(row.line)) << testing::PrintToString(row.line);
  }
}

// What a parsed line holds, for a table of lines.
struct Parsed {
  bool load_stdin;
  std::u16string load_path;
  std::uint32_t load_type_version;
  std::u16string load_type_name;
  bool autosave;
  bool save_stdout;
  std::u16string save_path;
  std::uint32_t save_type_version;
  std::u16string save_type_name;
};

void expectParsed(const std::u16string& line, const Parsed& want) {
  SCOPED_TRACE(testing::PrintToString(line));
  AppCmdLine got;
  try {
    got = AppCmdLine::parse(line);
  } catch (const tansy::Exception& e) {
    ADD_FAILURE() << "refused: " << testing::PrintToString(e.message());
    return;
  }
  EXPECT_EQ(want.load_stdin, got.load_stdin);
  EXPECT_EQ(want.load_path, got.load_path);
  EXPECT_EQ(want.load_type_version, got.load_type_version);
  EXPECT_EQ(want.load_type_name, got.load_type_name);
  EXPECT_EQ(want.autosave, got.autosave);
  EXPECT_EQ(want.save_stdout, got.save_stdout);
  EXPECT_EQ(want.save_path, got.save_path);
  EXPECT_EQ(want.save_type_version, got.save_type_version);
  EXPECT_EQ(want.save_type_name, got.save_type_name);
}

constexpr std::uint32_t kNone = AppCmdLine::kNoVersion;

TEST(AppCmdLineTest, OptionsAndValues) {
  // Nothing given: the defaults.
  expectParsed(u"", {false, u"", kNone, u"", false, false, u"", kNone, u""});
  // The launcher's hand-off: the save goes back where the data came from.
  expectParsed(u"\"C:\\Users\\a b\\DB.ruvo_bin_10\" /autosave",
               {false, u"C:\\Users\\a b\\DB.ruvo_bin_10", kNone, u"", true, false,
                u"C:\\Users\\a b\\DB.ruvo_bin_10", kNone, u""});
  // A second bare value replaces the first.
  expectParsed(u"a.xml b.xml", {false, u"b.xml", kNone, u"", false, false, u"", kNone, u""});
  // The value target stays until another value option.
  expectParsed(u"x /load_type_version 513",
               {false, u"x", 0x201, u"", false, false, u"", kNone, u""});
  expectParsed(u"/load_type_version 513 /load_path x",
               {false, u"x", 0x201, u"", false, false, u"", kNone, u""});
  expectParsed(u"/load_type_version 513 x", {false, u"", 0, u"", false, false, u"", kNone, u""});
  // The runtime's 64-bit conversion truncated to 32 bits.
  expectParsed(u"/load_type_version 0x201", {false, u"", 0, u"", false, false, u"", kNone, u""});
  expectParsed(u"/load_type_version -1",
               {false, u"", 0xFFFFFFFF, u"", false, false, u"", kNone, u""});
  expectParsed(u"/load_type_version 4294967809",
               {false, u"", 0x201, u"", false, false, u"", kNone, u""});
  expectParsed(u"/load_type_version 12abc", {false, u"", 12, u"", false, false, u"", kNone, u""});
  expectParsed(u"/load_type_version \uFF15\uFF11\uFF13",
               {false, u"", 0x201, u"", false, false, u"", kNone, u""});
  // A conversion to another file.
  expectParsed(
      u"in.ruvo_bin_10 /save_path out.xml /save_type_name \"Ruvo ver 0.2 XMLファイル\" /autosave",
      {false, u"in.ruvo_bin_10", kNone, u"", true, false, u"out.xml", kNone,
       u"Ruvo ver 0.2 XMLファイル"});
  // Pipes.
  expectParsed(u"/load_stdin /autosave", {true, u"", kNone, u"", true, true, u"", kNone, u""});
  expectParsed(u"/load_stdin /autosave /save_path out.xml /save_type_name XML",
               {true, u"", kNone, u"", true, false, u"out.xml", kNone, u"XML"});
  expectParsed(u"a /save_stdout /save_type_version 256 /autosave",
               {false, u"a", kNone, u"", true, true, u"", 0x100, u""});
  // Options may repeat; a flag stays set.
  expectParsed(u"a /load_type_name A /load_type_name B /autosave /autosave",
               {false, u"a", kNone, u"B", true, false, u"a", kNone, u""});
  // A bare value after a name is another name, not the file.
  expectParsed(u"/load_type_name A a", {false, u"", kNone, u"a", false, false, u"", kNone, u""});
  // The loaded type's name and version together.
  expectParsed(u"/load_type_name \"Ruvo ver 0.2 XMLファイル\" /load_type_version 0 f",
               {false, u"", 0, u"Ruvo ver 0.2 XMLファイル", false, false, u"", kNone, u""});
  // Empty tokens are nothing, also as values.
  expectParsed(u"a \"\" /load_path ''", {false, u"a", kNone, u"", false, false, u"", kNone, u""});
}

TEST(AppCmdLineTest, ErrorsCarryTheirTexts) {
  struct Row {
    std::u16string line;
    std::u16string detail;
  };
  const Row rows[] = {
      {u"/x", u"未知のオプション \"x\"が指定されました。"},
      {u"/", u"未知のオプション \"\"が指定されました。"},
      // Options are case-sensitive, and the whole rest of the token counts.
      {u"a /AutoSave", u"未知のオプション \"AutoSave\"が指定されました。"},
      {u"/autosave/", u"未知のオプション \"autosave/\"が指定されました。"},
      {u"\"/load stdin\"", u"未知のオプション \"load stdin\"が指定されました。"},
      {u"/autosave", u"終了時自動保存が有効になっていますが、保存対象が設定されていません。"},
      {u"/load_type_name X /autosave",
       u"終了時自動保存が有効になっていますが、保存対象が設定されていません。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.line));
    const auto e = test_support::thrownBy<AppCmdLine::BadCmdLineException>(
        [&] { AppCmdLine::parse(row.line); });
    ASSERT_TRUE(e);
    EXPECT_EQ(tansy::ErrorKind::BadFormat, e->kind());
    EXPECT_EQ(row.detail, e->detail());
  }
  const auto e =
      test_support::thrownBy<AppCmdLine::BadCmdLineException>([] { AppCmdLine::parse(u"/x"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(u"未知のオプション \"x\"が指定されました。不正なフォーマットのデータが存在したため、",
            e->message());
  // A target makes the autosave complete.
  EXPECT_NO_THROW(AppCmdLine::parse(u"/autosave /save_stdout"));
  EXPECT_NO_THROW(AppCmdLine::parse(u"/autosave /save_path out.xml"));
}

}  // namespace
