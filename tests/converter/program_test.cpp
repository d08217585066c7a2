// The built converter run as a child process, as scripts run it, over the
// filter libraries staged beside it: every conversion of Lintel and Tabular
// gives what the keyword manager's load and save give, round trips keep
// what their formats hold, standard input and output carry raw bytes, each
// exit code comes with its message in UTF-8, and a failing write leaves the
// old output file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/core/exit_code.h"
#include "ruvo_version.h"
#include "tests/converter/child_process.h"
#include "tests/converter/converter_test_support.h"
#include "tests/support/temp_dir.h"
#include "utility/file/path.h"
#include "utility/text/utf8.h"

namespace {

using converter_test::ChildResult;
using converter_test::ChildRun;
using converter_test::keywordManagerConversion;
using converter_test::stagedType;

const std::u16string kName = CONVERTER_NAME;

std::string utf8(const std::u16string& text) { return tansy::utf16ToUtf8(text); }

// What the program wrote as text, read back as UTF-8 (a byte that is not
// would show as U+FFFD), so that a failure shows it readably.
std::u16string text(const std::string& bytes) { return tansy::utf8ToUtf16(bytes); }

std::u16string firstLine(const std::string& bytes) {
  const std::u16string all = text(bytes);
  return all.substr(0, all.find(u'\n') + 1);
}

class ProgramTest : public ::testing::Test {
 protected:
  ChildResult run(const std::vector<std::u16string>& arguments, const std::string& input = {}) {
    ChildRun child;
    child.program = tansy::normalizePath(CONVERTER_PROGRAM);
    child.arguments = arguments;
    child.input = input;
    return converter_test::runChild(child);
  }
  std::u16string file(const std::u16string& name) const { return dir.file(name); }
  std::string read(const std::u16string& name) const {
    return test_support::TempDir::readFile(dir.file(name));
  }
  std::u16string write(const std::u16string& name, const std::string& bytes) const {
    return dir.writeFile(name, bytes);
  }

  // The run worked and said nothing.
  static void expectQuietSuccess(const ChildResult& result) {
    EXPECT_EQ(converter::kSuccess, result.exitCode);
    EXPECT_EQ(u"", text(result.error));
  }

  test_support::TempDir dir;
  const std::string native = converter_test::nativeBytes(converter_test::sampleList());
};

struct Format {
  const char16_t* alias;
  const char16_t* file;
};

// Out to every writable format by the output's name, and back to ver 1.0
// both as the named format and with detection. The sample is read with
// detection too (through the repairing reader, which its name tries first).
TEST_F(ProgramTest, EveryConversionGivesWhatTheKeywordManagerGives) {
  write(u"sample.ruvo_bin_10", native);
  const Format formats[] = {
      {u"ruvo01", u"list.CmdDB"},
      {u"ruvo01", u"cmd_db"},
      {u"xml", u"list.xml"},
      {u"kws", u"list.kws"},
      {u"csv", u"list.csv"},
      {u"tsv", u"list.tsv"},
      {u"ruvo10", u"copy.ruvo_bin_10"},
  };
  const db_filter::DataType& ver10 = stagedType(u"ruvo10");
  for (const Format& f : formats) {
    SCOPED_TRACE(utf8(f.file));
    const db_filter::DataType& type = stagedType(f.alias);
    expectQuietSuccess(run({file(u"sample.ruvo_bin_10"), file(f.file)}));
    const std::string converted = read(f.file);
    EXPECT_EQ(keywordManagerConversion(native, nullptr, u"sample.ruvo_bin_10", type), converted);

    const ChildResult named = run({u"--from", f.alias, file(f.file), file(u"named.ruvo_bin_10")});
    expectQuietSuccess(named);
    EXPECT_EQ(keywordManagerConversion(converted, &type, f.file, ver10),
              read(u"named.ruvo_bin_10"));

    expectQuietSuccess(run({file(f.file), file(u"detected.ruvo_bin_10")}));
    EXPECT_EQ(keywordManagerConversion(converted, nullptr, f.file, ver10),
              read(u"detected.ruvo_bin_10"));
  }
}

TEST_F(ProgramTest, RoundTripsKeepWhatTheirFormatsHold) {
  const FilterDatabase sample = converter_test::sampleList();
  write(u"DB.ruvo_bin_10", native);

  // The XML exchange file holds everything, history included.
  expectQuietSuccess(run({u"--to", u"XML", file(u"DB.ruvo_bin_10"), file(u"exchange.dat")}));
  expectQuietSuccess(run({u"--from", u"xml", file(u"exchange.dat"), file(u"back.ruvo_bin_10")}));
  const FilterDatabase viaXml = converter_test::readNative(read(u"back.ruvo_bin_10"));
  EXPECT_EQ(converter_test::sortedCommands(sample), viaXml.commands);
  EXPECT_EQ(converter_test::usageValues(sample), converter_test::usageValues(viaXml));

  // A table keeps every field of every command, no history.
  expectQuietSuccess(run({file(u"DB.ruvo_bin_10"), file(u"表.csv")}));
  expectQuietSuccess(run({file(u"表.csv"), file(u"戻し.ruvo_bin_10")}));
  const FilterDatabase viaCsv = converter_test::readNative(read(u"戻し.ruvo_bin_10"));
  EXPECT_EQ(converter_test::sortedCommands(sample), viaCsv.commands);
  EXPECT_TRUE(viaCsv.history.empty());
}

TEST_F(ProgramTest, RepairReadsADamagedDatabase) {
  write(u"damaged.ruvo_bin_10", converter_test::damagedNativeBytes());
  expectQuietSuccess(
      run({u"--from", u"repair", file(u"damaged.ruvo_bin_10"), file(u"fixed.ruvo_bin_10")}));
  const FilterDatabase fixed = converter_test::readNative(read(u"fixed.ruvo_bin_10"));
  ASSERT_EQ(2u, fixed.commands.size());
  EXPECT_EQ(u"alpha", fixed.commands[0].keyword);
  EXPECT_EQ(u"beta", fixed.commands[1].keyword);
}

TEST_F(ProgramTest, StandardInputAndOutputCarryRawBytes) {
  const ChildResult piped = run({u"--from", u"ruvo10", u"--to", u"xml", u"-", u"-"}, native);
  expectQuietSuccess(piped);
  EXPECT_EQ(keywordManagerConversion(native, &stagedType(u"ruvo10"), u"", stagedType(u"xml")),
            piped.output);

  // Standard input without a format is detected; its bytes keep their CR
  // LF and NUL bytes.
  const ChildResult table = run({u"-", u"--to", u"csv", u"-"}, piped.output);
  expectQuietSuccess(table);
  EXPECT_EQ(keywordManagerConversion(piped.output, nullptr, u"", stagedType(u"csv")), table.output);
  EXPECT_EQ(u"\uFEFFkeyword,path,args,comment\r\n", firstLine(table.output));

  expectQuietSuccess(run({u"-", file(u"from-pipe.tsv")}, table.output));
  EXPECT_EQ(keywordManagerConversion(table.output, nullptr, u"", stagedType(u"tsv")),
            read(u"from-pipe.tsv"));
}

TEST_F(ProgramTest, EachExitCodeWithItsMessageInUtf8) {
  write(u"DB.ruvo_bin_10", native);
  write(u"bad.xml", "<CmdDB>");
  const std::u16string prefix = kName + u": ";
  struct Case {
    const char* what;
    std::vector<std::u16string> arguments;
    int code;
    std::u16string message;  // the first line on standard error
  };
  const Case cases[] = {
      {"a conversion", {file(u"DB.ruvo_bin_10"), file(u"out.kws")}, converter::kSuccess, u""},
      {"an unknown option",
       {u"--to-xml", file(u"DB.ruvo_bin_10"), file(u"out.xml")},
       converter::kUsageError,
       prefix +
           (u"起動時のパラメータが不正です。(未知のオプション \"--to-xml\"が指定されました。)\n")},
      {"a missing input",
       {file(u"ない.xml"), file(u"out.kws")},
       converter::kInputUnreadable,
       prefix + (u"\"" + file(u"ない.xml") +
                 u"\" の読み込みに失敗しました。（ストリームが開けませんでした。)\n")},
      {"bad data",
       {u"--from", u"xml", file(u"bad.xml"), file(u"out.kws")},
       converter::kBadData,
       prefix + (u"\"" + file(u"bad.xml") +
                 u"\" "
                 u"の読み込みに失敗しました。（不正なフォーマットです。不正なフォーマットのデータが"
                 u"存在したため、)\n")},
      {"no conversion",
       {u"--to", u"repair", file(u"DB.ruvo_bin_10"), file(u"out.x")},
       converter::kNoConversion,
       prefix +
           (u"\"" + file(u"out.x") +
            u"\" "
            u"の書き込みに失敗しました。（この形式に対応したデータ変換フィルタがありませんでした。"
            u"不正なフォーマットのデータが存在したため、)\n")},
      {"a folder that is not there",
       {file(u"DB.ruvo_bin_10"), file(u"none/out.xml")},
       converter::kWriteFailed,
       prefix + (u"\"" + file(u"none/out.xml") +
                 u"\" の書き込みに失敗しました。（ストリームが開けませんでした。)\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildResult result = run(c.arguments);
    EXPECT_EQ(c.code, result.exitCode);
    EXPECT_EQ(c.message, firstLine(result.error));
    EXPECT_EQ("", result.output);
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file(u"out.xml"))));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file(u"none"))));
}

// The nightly "RuvoConvert DB.ruvo_bin_10 backup.xml" on the day the
// database is damaged, and an empty pipe: exit code 4 with the reason, and
// the last good backup stays, byte for byte.
TEST_F(ProgramTest, DataNoFormatReadsNeverReplacesTheLastGoodBackup) {
  const std::u16string backup = write(u"backup.xml", "the last good backup");
  const std::u16string claimed =
      u"\"Ruvo コマンドデータベース ver 1.0\" の形式として読み込めません。";
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, native.size() / 2, native.size() - 1}) {
    SCOPED_TRACE(size);
    const std::u16string database = write(u"DB.ruvo_bin_10", native.substr(0, size));
    const ChildResult result = run({database, backup});
    EXPECT_EQ(converter::kBadData, result.exitCode);
    const std::u16string start =
        kName + u": \"" + database + u"\" の読み込みに失敗しました。（" + claimed;
    EXPECT_EQ(start, firstLine(result.error).substr(0, start.size()));
    EXPECT_EQ("the last good backup", read(u"backup.xml"));
  }
  const ChildResult pipe = run({u"-", backup}, "");
  EXPECT_EQ(converter::kBadData, pipe.exitCode);
  EXPECT_EQ(kName +
                u": "
                u"読み込みに失敗しました。（データが空です。不正なフォーマットのデータが存在したた"
                u"め、)\n",
            firstLine(pipe.error));
  EXPECT_EQ("the last good backup", read(u"backup.xml"));
}

TEST_F(ProgramTest, HelpAndTheListGoToStandardOutput) {
  const ChildResult help = run({u"--help"});
  expectQuietSuccess(help);
  EXPECT_EQ(
      u"使い方: " + kName + u" [--from 形式] [--to 形式] [--filters フォルダ] 入力|- 出力|-\n",
      firstLine(help.output));
  EXPECT_NE(std::u16string::npos, text(help.output).find(u"\n  6  出力が書き込めない"));

  // The program finds the folder beside itself.
  const ChildResult list = run({u"--list"});
  expectQuietSuccess(list);
  EXPECT_EQ(u"変換フィルタのフォルダ: " + converter_test::filterFolder() + u"\n",
            firstLine(list.output));
  EXPECT_NE(
      std::u16string::npos,
      text(list.output).find(u"\n  csv     CSVファイル (UTF-8, 履歴なし)  [入力と出力]  *.csv\n"));
}

// The release's version, the one its zip and its version resources carry.
TEST_F(ProgramTest, VersionPrintsTheReleaseVersion) {
  const ChildResult version = run({u"--version"});
  expectQuietSuccess(version);
  EXPECT_EQ(kName + u" " + RUVO_VERSION_TEXT_U + u"\n", text(version.output));
}

// The save goes to a temporary file that the system refuses (the file size
// limit natively, a target held open under Windows): the old file stays,
// nothing is left beside it.
TEST_F(ProgramTest, AFailingWriteLeavesTheOldOutputFile) {
  write(u"DB.ruvo_bin_10", native);
  const std::string old = "the output of an earlier run";
  write(u"out.xml", old);
  ChildRun child;
  child.program = tansy::normalizePath(CONVERTER_PROGRAM);
  child.arguments = {file(u"DB.ruvo_bin_10"), file(u"out.xml")};
  ChildResult result;
  {
    const converter_test::WriteBlock block(file(u"out.xml"), child);
    result = converter_test::runChild(child);
  }
  EXPECT_EQ(converter::kWriteFailed, result.exitCode);
  const std::u16string expected =
      kName + u": \"" + file(u"out.xml") + u"\" の書き込みに失敗しました。（";
  EXPECT_EQ(expected, text(result.error).substr(0, expected.size()));
  EXPECT_EQ(old, read(u"out.xml"));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(dir.path()))) {
    left.push_back(entry.path().filename().u8string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ((std::vector<std::string>{"DB.ruvo_bin_10", "out.xml"}), left);
}

// An output file made read-only is not replaced, on either system: a write
// failure, and the file keeps its bytes.
TEST_F(ProgramTest, AReadOnlyOutputFileIsAWriteFailure) {
  namespace fs = std::filesystem;
  write(u"DB.ruvo_bin_10", native);
  const std::u16string out = write(u"out.xml", "kept");
  const fs::perms writable =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(fs::path(out), writable, fs::perm_options::remove);
  const ChildResult result = run({file(u"DB.ruvo_bin_10"), out});
  fs::permissions(fs::path(out), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(converter::kWriteFailed, result.exitCode);
  const std::u16string expected = kName + u": \"" + out + u"\" の書き込みに失敗しました。（";
  EXPECT_EQ(expected, text(result.error).substr(0, expected.size()));
  EXPECT_EQ("kept", read(u"out.xml"));
}

// A run killed before its rename leaves its temporary file beside the
// output; the next run that writes that output removes it.
TEST_F(ProgramTest, ARunRemovesTheTemporaryFilesOfKilledRuns) {
  write(u"DB.ruvo_bin_10", native);
  // No process has this id on either system.
  const std::u16string stale = write(u"out.xml.tmp-4294967280", "an interrupted run");
  expectQuietSuccess(run({file(u"DB.ruvo_bin_10"), file(u"out.xml")}));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(stale)));
}

// A reader that has gone away (a pipe into a program that ended) is a write
// failure with an exit code, not the end of the process.
TEST_F(ProgramTest, AClosedStandardOutputIsAWriteFailure) {
  ChildRun child;
  child.program = tansy::normalizePath(CONVERTER_PROGRAM);
  child.arguments = {u"--from", u"ruvo10", u"--to", u"xml", u"-", u"-"};
  child.input = native;
  child.outputClosed = true;
  const ChildResult result = converter_test::runChild(child);
  EXPECT_EQ(converter::kWriteFailed, result.exitCode);
  const std::u16string expected = kName + u": 標準出力へのデータの書き込みに失敗しました。（";
  EXPECT_EQ(expected, text(result.error).substr(0, expected.size()));
}

// --filters names another folder: one with a fake library whose format
// leads nowhere, one with Lintel alone.
TEST_F(ProgramTest, TheFiltersOptionNamesAnotherFolder) {
  namespace fs = std::filesystem;
  const std::u16string fake = file(u"fake filters");
  fs::create_directory(fs::path(fake));
  fs::copy_file(
      fs::path(converter_test::fakeLibrary(u"fake_chain_a")),
      fs::path(fake + u"/" + tansy::namePart(converter_test::fakeLibrary(u"fake_chain_a"))));
  write(u"in.fb", "B:whatever");
  const ChildResult nowhere =
      run({u"--filters", fake, u"--from", u"Fake B", file(u"in.fb"), file(u"out.ruvo_bin_10")});
  EXPECT_EQ(converter::kNoConversion, nowhere.exitCode);
  EXPECT_EQ(kName + u": \"" + file(u"in.fb") +
                u"\" の読み込みに失敗しました。（"
                u"この形式に対応したデータ変換フィルタがありませんでした。不正なフォーマットのデー"
                u"タが存在したため、)\n",
            text(nowhere.error));

  const std::u16string lintelOnly = file(u"lintel");
  fs::create_directory(fs::path(lintelOnly));
  fs::copy_file(fs::path(converter_test::stagedLintel()),
                fs::path(lintelOnly + u"/" + tansy::namePart(converter_test::stagedLintel())));
  write(u"DB.ruvo_bin_10", native);
  EXPECT_EQ(converter::kUsageError,
            run({u"--filters", lintelOnly, file(u"DB.ruvo_bin_10"), file(u"out.csv")}).exitCode);
  expectQuietSuccess(run({u"--filters=" + lintelOnly, file(u"DB.ruvo_bin_10"), file(u"out.kws")}));
  EXPECT_EQ(keywordManagerConversion(native, nullptr, u"DB.ruvo_bin_10", stagedType(u"kws")),
            read(u"out.kws"));
}

}  // namespace
