// One run of the converter in process, over the libraries staged beside the
// program: every exit code with its message, the output that is written
// only after everything worked (a save failing at any step keeps the old
// file), standard input and output, progress, --list and --help. Files live
// on an in-memory disk that fails the operation a test picks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "converter/core/conversion_run.h"
#include "converter/core/exit_code.h"
#include "converter/core/progress.h"
#include "converter/core/type_names.h"
#include "filters/host/filters_initalizer.h"
#include "tests/converter/converter_test_support.h"
#include "tests/support/temp_dir.h"
#include "utility/file/file_replace.h"
#include "utility/file/path.h"
#include "utility/stream/memory_stream.h"

namespace {

using converter_test::keywordManagerConversion;
using converter_test::stagedType;

// --- an in-memory disk ------------------------------------------------------

struct Disk {
  std::map<std::u16string, std::string> files;
  std::set<std::u16string> folders;
  int operations = 0;
  int failAt = 0;  // the write operation that fails; 0 for none

  bool failsNow() { return ++operations == failAt; }
  [[noreturn]] static void fail() { throw tansy::Exception(u"injected"); }
};

class DiskOutput : public tansy::OutputStream {
 public:
  DiskOutput(Disk& disk, std::u16string path) : disk_(disk), path_(std::move(path)) {}
  void write(const void* buffer, std::size_t n) override {
    if (disk_.failsNow()) {
      disk_.files[path_].append(static_cast<const char*>(buffer), n / 2);
      Disk::fail();
    }
    disk_.files[path_].append(static_cast<const char*>(buffer), n);
  }
  void flush() override {
    if (disk_.failsNow()) Disk::fail();
  }
  void close() override {
    if (disk_.failsNow()) Disk::fail();
  }

 private:
  Disk& disk_;
  std::u16string path_;
};

class DiskEntry : public tansy::FileEntry {
 public:
  DiskEntry(Disk& disk, std::u16string path) : disk_(disk), path_(std::move(path)) {}
  bool exists() const override { return isFile() || isDirectory(); }
  bool isDirectory() const override { return disk_.folders.count(path_) != 0; }
  bool isFile() const override { return disk_.files.count(path_) != 0; }
  std::u16string directoryPath() const override { return tansy::directoryPart(path_); }
  std::u16string name() const override { return tansy::namePart(path_); }
  std::u16string fullPath() const override { return path_; }
  std::uint64_t size() const override { return isFile() ? disk_.files.at(path_).size() : 0; }
  tansy::TimeStamp creationTime() const override { return 0; }
  tansy::TimeStamp lastWriteTime() const override { return 0; }
  tansy::TimeStamp lastAccessTime() const override { return 0; }
  std::unique_ptr<tansy::FileEntry> entryIn(const std::u16string& d,
                                            const std::u16string& n) const override {
    return entryFor(tansy::joinPath(d, n));
  }
  std::unique_ptr<tansy::FileEntry> entryFor(const std::u16string& path) const override {
    return std::make_unique<DiskEntry>(disk_, path);
  }
  std::unique_ptr<tansy::InputStream> openForRead() const override {
    if (!isFile()) throw tansy::Exception(u"ストリームが開けませんでした。");
    return std::make_unique<tansy::MemoryInputStream>(disk_.files.at(path_));
  }
  std::unique_ptr<tansy::OutputStream> openForWrite() const override {
    if (isDirectory() || disk_.failsNow())
      throw tansy::Exception(u"ストリームが開けませんでした。");
    disk_.files[path_].clear();
    return std::make_unique<DiskOutput>(disk_, path_);
  }
  std::unique_ptr<tansy::EntryEnumerator> enumerate() const override { return nullptr; }
  void remove() const override { disk_.files.erase(path_); }
  void moveTo(const std::u16string&) const override {}
  void replaceFile(const std::u16string& target) const override {
    if (disk_.failsNow()) Disk::fail();
    disk_.files[target] = disk_.files.at(path_);
    disk_.files.erase(path_);
  }
  void copyTo(const std::u16string&) const override {}
  void createDirectory() const override {}

 private:
  Disk& disk_;
  std::u16string path_;
};

// --- the standard streams ---------------------------------------------------

class FailingInput : public tansy::InputStream {
 public:
  std::size_t read(void*, std::size_t) override {
    throw tansy::WinApiError(u"ストリームの読み込みに失敗しました。", 5);
  }
};

class FailingOutput : public tansy::OutputStream {
 public:
  void write(const void*, std::size_t) override {
    throw tansy::WinApiError(u"ストリームへの書き込みに失敗しました。", 232);
  }
  void flush() override {}
};

class FakeConsole : public converter::ConverterConsole {
 public:
  std::string input;
  bool inputSizeKnown = false;  // as a pipe, unless a test says otherwise
  bool inputFails = false;
  bool outputFails = false;
  bool terminal = false;
  tansy::MemoryOutputStream output;
  std::u16string outputText;
  std::u16string errorText;

  tansy::InputStream& standardInput() override {
    if (inputFails) return failingInput_;
    if (!in_) in_ = std::make_unique<tansy::MemoryInputStream>(input, inputSizeKnown);
    return *in_;
  }
  tansy::OutputStream& standardOutput() override {
    if (outputFails) return failingOutput_;
    return output;
  }
  void writeOutputText(std::u16string_view text) override {
    if (outputFails) failingOutput_.write(nullptr, 0);
    outputText += text;
  }
  void writeErrorText(std::u16string_view text) override { errorText += text; }
  bool errorIsTerminal() override { return terminal; }

 private:
  std::unique_ptr<tansy::MemoryInputStream> in_;
  FailingInput failingInput_;
  FailingOutput failingOutput_;
};

// --- inputs -----------------------------------------------------------------

const std::string kKeywordFile =
    "notepad\r\nC:/Windows/notepad.exe\r\n\r\ncalc\r\nC:/Windows/calc.exe\r\n-x\r\n";

// A database file of more than the given size, made of few long texts so
// that it converts quickly even under the sanitizers.
std::string largeDatabase(std::size_t bytes) {
  FilterDatabase list;
  const std::size_t units = bytes / 4 + 1;
  list.commands = {{u"long", u"C:/long.exe", u"", std::u16string(units, u'長')},
                   {u"longer", u"C:/longer.exe", u"", std::u16string(units, u'く')}};
  return converter_test::nativeBytes(list);
}

// The first line of a text, with its line end.
std::u16string firstLine(const std::u16string& text) {
  return text.substr(0, text.find(u'\n') + 1);
}

class ConversionRunTest : public ::testing::Test {
 protected:
  converter::ConverterSetup setup() {
    converter::ConverterSetup s;
    s.programName = u"RuvoConvert";
    s.filterFolder = converter_test::filterFolder();
    s.makeEntry = [this](const std::u16string& path) -> std::unique_ptr<tansy::FileEntry> {
      return std::make_unique<DiskEntry>(disk, path);
    };
    s.absolutePath = [](const std::u16string& path) { return path; };
    s.registerFilters = registerFilters;
    return s;
  }
  int run(const std::vector<std::u16string>& arguments) {
    console.errorText.clear();
    return converter::runConverter(arguments, setup(), console);
  }

  Disk disk;
  FakeConsole console;
  std::function<std::vector<db_filter::RegisteredInterface>(const std::u16string&)> registerFilters;
};

// --- exit codes -------------------------------------------------------------

struct CodeCase {
  const char* what;
  std::vector<std::u16string> arguments;
  int code;
  // The first line on standard error; empty for none at all.
  std::u16string message;
};

TEST_F(ConversionRunTest, EveryExitCodeWithItsMessage) {
  disk.files[u"C:/in.kws"] = kKeywordFile;
  disk.files[u"C:/in.xml"] = "<not really xml>";
  disk.files[u"C:/in.dat"] = std::string("\x02\0\0\0\xff\xfe\0", 7);
  const std::string native = converter_test::nativeBytes(converter_test::sampleList());
  disk.files[u"C:/cut.ruvo_bin_10"] = native.substr(0, native.size() / 2);
  FilterDatabase unwritable;
  unwritable.commands = {{u"broken", std::u16string(1, char16_t(0xD800)), u"", u""}};
  disk.files[u"C:/surrogate.ruvo_bin_10"] = converter_test::nativeBytes(unwritable);

  const std::u16string badFormat =
      u"不正なフォーマットです。不正なフォーマットのデータが存在したため、";
  const std::u16string noFilter =
      u"この形式に対応したデータ変換フィルタがありませんでした。不正なフォーマットのデータが存在し"
      u"たため、";
  const CodeCase cases[] = {
      {"a conversion", {u"C:/in.kws", u"C:/out.xml"}, converter::kSuccess, u""},
      {"an unknown option",
       {u"--bogus", u"C:/in.kws", u"C:/out.xml"},
       converter::kUsageError,
       u"RuvoConvert: 起動時のパラメータが不正です。(未知のオプション "
       u"\"--bogus\"が指定されました。)\n"},
      {"an unknown input format",
       {u"--from", u"nosuch", u"C:/in.kws", u"C:/out.xml"},
       converter::kUsageError,
       u"RuvoConvert: "
       u"起動時のパラメータが不正です。(サポートしていない形式でファイルを開こうとしました。)\n"},
      {"an unknown output format",
       {u"--to", u"nosuch", u"C:/in.kws", u"C:/out.xml"},
       converter::kUsageError,
       u"RuvoConvert: "
       u"起動時のパラメータが不正です。("
       u"サポートしていない形式でファイルを自動保存しようとしました。)\n"},
      {"detection is no output format",
       {u"--to", u"auto", u"C:/in.kws", u"C:/out.xml"},
       converter::kUsageError,
       u"RuvoConvert: "
       u"起動時のパラメータが不正です。("
       u"サポートしていない形式でファイルを自動保存しようとしました。)\n"},
      {"an output name no format claims",
       {u"C:/in.kws", u"C:/out.unknown"},
       converter::kUsageError,
       u"RuvoConvert: 起動時のパラメータが不正です。(\"out.unknown\" "
       u"のファイル名のパターンに合う出力の形式がありません。"
       u"--to で形式を指定してください。)\n"},
      {"standard output without a format",
       {u"C:/in.kws", u"-"},
       converter::kUsageError,
       u"RuvoConvert: 起動時のパラメータが不正です。(標準出力へ書き込むときは --to "
       u"で出力の形式を指定してください。)\n"},
      {"a filter folder that is not there",
       {u"--filters", u"C:/nothing", u"C:/in.kws", u"C:/out.xml"},
       converter::kUsageError,
       u"RuvoConvert: 起動時のパラメータが不正です。(変換フィルタのフォルダ \"C:/nothing\" "
       u"がありません。)\n"},
      {"a missing input",
       {u"C:/none.kws", u"C:/out.xml"},
       converter::kInputUnreadable,
       u"RuvoConvert: \"C:/none.kws\" "
       u"の読み込みに失敗しました。（ストリームが開けませんでした。)\n"},
      {"bad data in a named format",
       {u"--from", u"xml", u"C:/in.xml", u"C:/out.kws"},
       converter::kBadData,
       u"RuvoConvert: \"C:/in.xml\" の読み込みに失敗しました。（" + badFormat + u")\n"},
      {"data no format recognises",
       {u"C:/in.dat", u"C:/out.kws"},
       converter::kBadData,
       u"RuvoConvert: \"C:/in.dat\" の読み込みに失敗しました。（" + badFormat + u")\n"},
      // The native file is read straight, with the reader's own texts.
      {"a native file of another version",
       {u"--from", u"ruvo10", u"C:/in.dat", u"C:/out.kws"},
       converter::kBadData,
       u"RuvoConvert: \"C:/in.dat\" "
       u"の読み込みに失敗しました。（サポートしていないファイルバージョンです。"
       u"不正なフォーマットのデータが存在したため、)\n"},
      {"a native file cut short",
       {u"--from", u"ruvo10", u"C:/cut.ruvo_bin_10", u"C:/out.kws"},
       converter::kBadData,
       u"RuvoConvert: \"C:/cut.ruvo_bin_10\" "
       u"の読み込みに失敗しました。（ストリームが終端に達しました。)\n"},
      {"data the output's filter refuses",
       {u"C:/surrogate.ruvo_bin_10", u"C:/out.csv"},
       converter::kBadData,
       u"RuvoConvert: \"C:/out.csv\" の書き込みに失敗しました。（" + badFormat + u")\n"},
      // Found before the input is read: the input does not even exist.
      {"an output format nothing writes",
       {u"--to", u"repair", u"C:/none.kws", u"C:/out.x"},
       converter::kNoConversion,
       u"RuvoConvert: \"C:/out.x\" の書き込みに失敗しました。（" + noFilter + u")\n"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    disk.files.erase(u"C:/out.xml");
    EXPECT_EQ(c.code, run(c.arguments));
    EXPECT_EQ(c.message, firstLine(console.errorText));
    EXPECT_EQ("", console.output.bytes());
  }
}

// An argument that the system handed over in bytes that are not UTF-8 is
// refused before anything is read or written: its lossy text may name
// another file that exists, which must stay as it is.
TEST_F(ConversionRunTest, AnArgumentThatIsNotUtf8IsAUsageError) {
  disk.files[u"C:/in.kws"] = kKeywordFile;
  disk.files[u"C:/out\uFFFD.xml"] = "unrelated";
  converter::ConverterSetup s = setup();
  s.undecodableArguments = {1};
  EXPECT_EQ(converter::kUsageError,
            converter::runConverter({u"C:/in.kws", u"C:/out\uFFFD.xml"}, s, console));
  EXPECT_EQ(
      u"RuvoConvert: 起動時のパラメータが不正です。(引数 \"C:/out\uFFFD.xml\" "
      u"にUTF-8として正しくないバイトがあります。)\n",
      firstLine(console.errorText));
  EXPECT_EQ(disk.files, (std::map<std::u16string, std::string>{
                            {u"C:/in.kws", kKeywordFile}, {u"C:/out\uFFFD.xml", "unrelated"}}));
}

// A nightly "RuvoConvert DB.ruvo_bin_10 backup.xml" on the day the database
// is damaged: data that no format reads (empty, cut short, a malformed
// table, a table in Shift_JIS) fails with exit code 4 and a message that
// names the format the name claims and why it refused, and the last good
// backup stays as it was, byte for byte.
TEST_F(ConversionRunTest, DataNoFormatReadsNeverReplacesTheOutput) {
  const std::string native = converter_test::nativeBytes(converter_test::sampleList());
  const std::string backup =
      keywordManagerConversion(native, &stagedType(u"ruvo10"), u"", stagedType(u"xml"));
  const std::string header = "keyword,path,args,comment\r\n";
  const std::u16string badFormat = u"不正なフォーマットのデータが存在したため、";
  const std::u16string empty = u"データが空です。";
  const auto as = [](const std::u16string& type) {
    return u"\"" + type + u"\" の形式として読み込めません。";
  };
  const std::u16string asNative = as(u"Ruvo コマンドデータベース ver 1.0");
  const std::u16string asCsv = as(u"CSVファイル (UTF-8, 履歴なし)");
  struct Case {
    std::string what;
    std::u16string input;  // "-" for standard input
    std::string bytes;
    // The reason between the input's name and the end of the line.
    std::u16string reason;
  };
  std::vector<Case> cases = {
      {"an empty database", u"C:/DB.ruvo_bin_10", "", asNative + empty},
      {"an empty XML file", u"C:/in.xml", "", as(u"Ruvo ver 0.2 XMLファイル") + empty},
      {"an empty ver 0.1 file", u"C:/in.CmdDB", "",
       as(u"Ruvo コマンドデータベース ver 0.1") + empty},
      {"an empty cmd_db", u"C:/cmd_db", "", as(u"Ruvo コマンドデータベース ver 0.1") + empty},
      {"an empty CSV file", u"C:/in.csv", "", asCsv + empty},
      {"an empty TSV file", u"C:/in.tsv", "", as(u"TSVファイル (UTF-8, 履歴なし)") + empty},
      {"an empty file of no format's name", u"C:/in.dat", "", empty},
      {"empty standard input", u"-", "", empty},
      {"text named as a database", u"C:/DB.ruvo_bin_10", "note\r\nC:/notepad.exe\r\n\r\n",
       asNative + u"サポートしていないファイルバージョンです。"},
      {"a quote left open", u"C:/in.csv", header + "a,\"b\r\n",
       asCsv + u"2行目: 引用符が閉じられていません。"},
      {"text after a closing quote", u"C:/in.csv", header + "a,\"b\"x,c,d\r\n",
       asCsv + u"2行目: 閉じた引用符の後に区切り文字も改行もありません。"},
      {"a quote in an unquoted field", u"C:/in.csv", header + "a,b\"c,d,e\r\n",
       asCsv + u"2行目: 引用符で囲まれていない列に引用符があります。"},
      {"a CR without LF", u"C:/in.csv", header + "a,b,c,d\rx,y,z,w\r\n",
       asCsv + u"2行目: LFの続かないCRがあります。"},
      {"a NUL", u"C:/in.csv", header + std::string("a,b\0,c,d\r\n", 10),
       asCsv + u"2行目: NUL文字があります。"},
      {"bytes that are not UTF-8", u"C:/in.csv", header + "a,\xff,c,d\r\n",
       asCsv + u"2行目: UTF-8として正しくないバイトがあります。"},
      {"a header of three columns", u"C:/in.csv", "keyword,path,args\r\n",
       asCsv + u"1行目: 見出し行が keyword, path, args, comment の4列ではありません。"},
      {"a header in other case", u"C:/in.csv", "Keyword,Path,Args,Comment\r\n",
       asCsv + u"1行目: 見出し行が keyword, path, args, comment の4列ではありません。"},
      {"no header", u"C:/in.csv", "a,b,c,d\r\n",
       asCsv + u"1行目: 見出し行が keyword, path, args, comment の4列ではありません。"},
      {"a row of three fields", u"C:/in.csv", header + "a,b,c\r\n",
       asCsv + u"2行目: 列の数が4つではありません。"},
      {"a row of five fields", u"C:/in.csv", header + "a,b,c,d,e\r\n",
       asCsv + u"2行目: 列の数が4つではありません。"},
      {"an empty row", u"C:/in.csv", header + "\r\na,b,c,d\r\n",
       asCsv + u"2行目: 列の数が4つではありません。"},
      // As Japanese spreadsheet programs save "CSV".
      {"a table in Shift_JIS", u"C:/in.csv",
       header + "\x83\x81\x83\x82,C:/memo.exe,,\x93\xfa\x96\x7b\r\n",
       asCsv + u"2行目: UTF-8として正しくないバイトがあります。"},
  };
  // Cut in some 25 places, one byte short of the end last: each run loads
  // the libraries a dozen times, and under Wine every load of a library
  // takes a thread-local slot for good, so this process cannot afford a cut
  // at every byte.
  const std::size_t step = native.size() / 24 + 1;
  std::vector<std::size_t> cuts;
  for (std::size_t n = 1; n + 1 < native.size(); n += step) cuts.push_back(n);
  cuts.push_back(native.size() - 1);
  for (const std::size_t n : cuts) {
    cases.push_back({"the database cut at " + std::to_string(n) + " bytes", u"C:/DB.ruvo_bin_10",
                     native.substr(0, n), asNative});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    disk.files.clear();
    disk.files[u"C:/backup.xml"] = backup;
    const bool standard = c.input == u"-";
    if (standard) {
      console.input = c.bytes;
    } else {
      disk.files[c.input] = c.bytes;
    }
    EXPECT_EQ(converter::kBadData, run({c.input, u"C:/backup.xml"}));
    const std::u16string start = u"RuvoConvert: " +
                                 (standard ? std::u16string() : u"\"" + c.input + u"\" の") +
                                 u"読み込みに失敗しました。（" + c.reason;
    EXPECT_EQ(start, console.errorText.substr(0, start.size()));
    EXPECT_EQ(badFormat + u")\n",
              console.errorText.substr(console.errorText.size() - badFormat.size() - 2));
    EXPECT_EQ(backup, disk.files[u"C:/backup.xml"]);
    EXPECT_EQ(standard ? 1u : 2u, disk.files.size()) << "a file was left";
  }
}

// What the name's own format or a format asked for reads stays read as
// designed, and misnamed files are still found by trying every format.
TEST_F(ConversionRunTest, WhatAFormatReadsByNameOrRequestStillConverts) {
  const std::string native = converter_test::nativeBytes(converter_test::sampleList());
  const std::string xml =
      keywordManagerConversion(native, &stagedType(u"ruvo10"), u"", stagedType(u"xml"));
  const std::string legacy =
      keywordManagerConversion(native, &stagedType(u"ruvo10"), u"", stagedType(u"ruvo01"));
  const std::string nothing =
      keywordManagerConversion("", &stagedType(u"kws"), u"", stagedType(u"ruvo10"));
  struct Case {
    const char* what;
    std::vector<std::u16string> arguments;
    std::string input;
    std::string expected;  // the output
  };
  const Case cases[] = {
      {"an empty keyword file", {u"C:/in.kws", u"C:/out.ruvo_bin_10"}, "", nothing},
      {"empty data asked for as a keyword file",
       {u"--from", u"kws", u"C:/in.xml", u"C:/out.ruvo_bin_10"},
       "",
       nothing},
      {"XML named as a database",
       {u"C:/in.ruvo_bin_10", u"C:/out.ruvo_bin_10"},
       xml,
       keywordManagerConversion(xml, &stagedType(u"xml"), u"", stagedType(u"ruvo10"))},
      {"a damaged database named as XML",
       {u"C:/in.xml", u"C:/out.ruvo_bin_10"},
       converter_test::damagedNativeBytes(),
       keywordManagerConversion(converter_test::damagedNativeBytes(), &stagedType(u"repair"), u"",
                                stagedType(u"ruvo10"))},
      {"ver 0.1 of no format's name",
       {u"C:/in.dat", u"C:/out.ruvo_bin_10"},
       legacy,
       keywordManagerConversion(legacy, &stagedType(u"ruvo01"), u"", stagedType(u"ruvo10"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    disk.files.clear();
    disk.files[c.arguments[c.arguments.size() - 2]] = c.input;
    EXPECT_EQ(converter::kSuccess, run(c.arguments));
    EXPECT_EQ(u"", console.errorText);
    EXPECT_EQ(c.expected, disk.files[u"C:/out.ruvo_bin_10"]);
  }
}

// A filter that runs out of memory has not found bad data: no other format
// is tried, and the message says what happened.
TEST_F(ConversionRunTest, MemoryExhaustedInAFilterIsNoBadData) {
  std::vector<db_filter::RegisteredInterface> interfaces;
  db_filter::FiltersInitalizer::registerLibrary(converter_test::fakeLibrary(u"fake_explaining"),
                                                interfaces);
  db_filter::FiltersInitalizer::registerLibrary(converter_test::stagedLintel(), interfaces);
  registerFilters = [interfaces](const std::u16string&) { return interfaces; };
  disk.files[u"C:/big.oom"] = "big";
  disk.files[u"C:/big.dat"] = "big";
  disk.files[u"C:/out.xml"] = "the old file";
  for (const std::u16string input : {u"C:/big.oom", u"C:/big.dat"}) {
    SCOPED_TRACE(testing::PrintToString(input));
    EXPECT_EQ(converter::kOtherFailure, run({input, u"C:/out.xml"}));
    EXPECT_EQ(u"RuvoConvert: \"" + input +
                  u"\" の読み込みに失敗しました。（メモリが不足したため、変換できませんでした。)\n",
              console.errorText);
    EXPECT_EQ("the old file", disk.files[u"C:/out.xml"]);
  }
  // A reason the filter gives reaches the message.
  disk.files[u"C:/table.fe"] = "a,b";
  EXPECT_EQ(converter::kBadData,
            run({u"--from", u"Fake Explaining", u"C:/table.fe", u"C:/out.xml"}));
  EXPECT_EQ(
      u"RuvoConvert: \"C:/table.fe\" の読み込みに失敗しました。（3行目: 列の数が4つではありません。"
      u"不正なフォーマットのデータが存在したため、)\n",
      console.errorText);
}

TEST_F(ConversionRunTest, AUsageErrorNamesTheUnknownFormatAndShowsTheUsage) {
  EXPECT_EQ(converter::kUsageError, run({u"--from", u"xsl", u"a", u"b"}));
  EXPECT_EQ(
      u"RuvoConvert: "
      u"起動時のパラメータが不正です。(サポートしていない形式でファイルを開こうとしました。)\n"
      u"RuvoConvert: 形式 \"xsl\" は登録されていません。形式の名前と別名は RuvoConvert --list "
      u"で表示します。\n"
      u"使い方: RuvoConvert [--from 形式] [--to 形式] [--filters フォルダ] 入力|- 出力|-\n"
      u"        RuvoConvert --list [--filters フォルダ]\n"
      u"        RuvoConvert --help\n"
      u"        RuvoConvert --version\n",
      console.errorText);
}

// A format that no chain joins to the database fails before anything is
// read, in either direction.
TEST_F(ConversionRunTest, NoChainToTheDatabaseIsFoundBeforeReading) {
  db_filter::RegisteredInterface island;
  island.dllPath = converter_test::stagedLintel();
  island.number = 4;
  island.source = db_filter::DataType{0, u"Island", {u"*.isl"}};
  island.destination = db_filter::DataType{0, u"Elsewhere", {u"*.els"}};
  registerFilters = [island](const std::u16string&) {
    return std::vector<db_filter::RegisteredInterface>{island};
  };

  EXPECT_EQ(converter::kNoConversion,
            run({u"C:/none.isl", u"C:/out.ruvo_bin_10", u"--from", u"Island"}));
  EXPECT_EQ(
      u"RuvoConvert: \"C:/none.isl\" "
      u"の読み込みに失敗しました。（この形式に対応したデータ変換フィルタがありませんでした。"
      u"不正なフォーマットのデータが存在したため、)\n",
      console.errorText);
  EXPECT_EQ(converter::kNoConversion, run({u"C:/none.ruvo_bin_10", u"C:/out.els"}));
  EXPECT_EQ(
      u"RuvoConvert: \"C:/out.els\" "
      u"の書き込みに失敗しました。（この形式に対応したデータ変換フィルタがありませんでした。"
      u"不正なフォーマットのデータが存在したため、)\n",
      console.errorText);
}

// Two writable formats claim the output's name: the command line must say
// which.
TEST_F(ConversionRunTest, AnOutputNameTwoFormatsClaimNeedsTo) {
  std::vector<db_filter::RegisteredInterface> interfaces(2);
  for (std::size_t i = 0; i < interfaces.size(); ++i) {
    interfaces[i].dllPath = converter_test::stagedLintel();
    interfaces[i].number = 5;
    interfaces[i].source = stagedType(u"ruvo10");
    interfaces[i].destination = db_filter::DataType{0, i == 0 ? u"One" : u"Two", {u"*.dat"}};
  }
  registerFilters = [interfaces](const std::u16string&) { return interfaces; };
  disk.files[u"C:/in.ruvo_bin_10"] = converter_test::nativeBytes(converter_test::sampleList());
  EXPECT_EQ(converter::kUsageError, run({u"C:/in.ruvo_bin_10", u"C:/out.dat"}));
  EXPECT_EQ(
      u"RuvoConvert: 起動時のパラメータが不正です。(\"out.dat\" "
      u"のファイル名のパターンに合う出力の形式が"
      u"複数あります。--to で形式を指定してください。)\n",
      firstLine(console.errorText));
  EXPECT_EQ(converter::kSuccess, run({u"--to", u"Two", u"C:/in.ruvo_bin_10", u"C:/out.dat"}));
}

// A library that is gone by the time it converts: neither the input's
// fault nor the output's.
TEST_F(ConversionRunTest, ALibraryThatCannotBeLoadedIsAnotherFailure) {
  db_filter::RegisteredInterface gone;
  gone.dllPath = converter_test::filterFolder() + u"/gone.library";
  gone.number = 4;
  gone.source = stagedType(u"kws");
  gone.destination = stagedType(u"ruvo10");
  registerFilters = [gone](const std::u16string&) {
    return std::vector<db_filter::RegisteredInterface>{gone};
  };
  disk.files[u"C:/in.kws"] = kKeywordFile;

  EXPECT_EQ(converter::kOtherFailure, run({u"C:/in.kws", u"C:/out.ruvo_bin_10"}));
  const std::u16string expected =
      u"RuvoConvert: \"C:/in.kws\" の読み込みに失敗しました。（" + gone.dllPath;
  EXPECT_EQ(expected, console.errorText.substr(0, expected.size()));
  EXPECT_EQ(0u, disk.files.count(u"C:/out.ruvo_bin_10"));
}

// --- the output -------------------------------------------------------------

// Each file operation of the save fails in turn: the old file stays whole,
// no temporary file is left, and the message says where.
TEST_F(ConversionRunTest, AWriteFailingAtAnyStepKeepsTheOldFile) {
  disk.files[u"C:/in.kws"] = kKeywordFile;
  disk.files[u"C:/out.xml"] = "the old file";
  for (int step = 1;; ++step) {
    SCOPED_TRACE("failing operation " + std::to_string(step));
    disk.operations = 0;
    disk.failAt = step;
    const int code = run({u"C:/in.kws", u"C:/out.xml"});
    if (code == converter::kSuccess) {
      EXPECT_EQ(6, step) << "the save opens, writes, flushes, closes and renames";
      break;
    }
    EXPECT_EQ(converter::kWriteFailed, code);
    EXPECT_EQ("the old file", disk.files[u"C:/out.xml"]);
    EXPECT_EQ(2u, disk.files.size()) << "a temporary file was left";
    EXPECT_EQ(u"RuvoConvert: \"C:/out.xml\" の書き込みに失敗しました。（" +
                  std::u16string(step == 1 ? u"ストリームが開けませんでした。" : u"injected") +
                  u")\n",
              console.errorText);
    ASSERT_LT(step, 10);
  }
  EXPECT_EQ(keywordManagerConversion(kKeywordFile, nullptr, u"in.kws", stagedType(u"xml")),
            disk.files[u"C:/out.xml"]);
}

TEST_F(ConversionRunTest, AFolderUnderTheOutputNameIsAWriteFailure) {
  disk.files[u"C:/in.kws"] = kKeywordFile;
  disk.folders.insert(u"C:/out.xml");
  EXPECT_EQ(converter::kWriteFailed, run({u"C:/in.kws", u"C:/out.xml"}));
  EXPECT_EQ(
      u"RuvoConvert: \"C:/out.xml\" の書き込みに失敗しました。（ストリームが開けませんでした。)\n",
      console.errorText);
}

TEST_F(ConversionRunTest, StandardInputAndOutputCarryRawBytes) {
  const std::string native = converter_test::nativeBytes(converter_test::sampleList());
  console.input = native;
  EXPECT_EQ(converter::kSuccess, run({u"--from", u"ruvo10", u"--to", u"kws", u"-", u"-"}));
  EXPECT_EQ(u"", console.errorText);
  EXPECT_EQ(keywordManagerConversion(native, &stagedType(u"ruvo10"), u"", stagedType(u"kws")),
            console.output.bytes());
}

// Standard input has no name: detection tries every format in list order.
TEST_F(ConversionRunTest, StandardInputIsDetectedWithoutAName) {
  const std::string xml =
      keywordManagerConversion(converter_test::nativeBytes(converter_test::sampleList()),
                               &stagedType(u"ruvo10"), u"", stagedType(u"xml"));
  console.input = xml;
  EXPECT_EQ(converter::kSuccess, run({u"-", u"C:/copy.ruvo_bin_10"}));
  const FilterDatabase copy = converter_test::readNative(disk.files[u"C:/copy.ruvo_bin_10"]);
  EXPECT_EQ(converter_test::sortedCommands(converter_test::sampleList()), copy.commands);
  EXPECT_EQ(converter_test::usageValues(converter_test::sampleList()),
            converter_test::usageValues(copy));
}

TEST_F(ConversionRunTest, FailuresOnTheStandardStreams) {
  console.inputFails = true;
  EXPECT_EQ(converter::kInputUnreadable, run({u"-", u"C:/out.xml"}));
  EXPECT_EQ(
      u"RuvoConvert: 読み込みに失敗しました。（ストリームの読み込みに失敗しました。"
      u"WindowsAPIエラー(5)が発生したため、)\n",
      console.errorText);

  console.inputFails = false;
  console.outputFails = true;
  disk.files[u"C:/in.kws"] = kKeywordFile;
  EXPECT_EQ(converter::kWriteFailed, run({u"C:/in.kws", u"--to", u"xml", u"-"}));
  EXPECT_EQ(
      u"RuvoConvert: "
      u"標準出力へのデータの書き込みに失敗しました。（ストリームへの書き込みに失敗しました。"
      u"WindowsAPIエラー(232)が発生したため、)\n",
      console.errorText);
  EXPECT_EQ(converter::kWriteFailed, run({u"--list"}));
  EXPECT_EQ(converter::kWriteFailed, run({u"--help"}));
}

// --- progress ---------------------------------------------------------------

TEST_F(ConversionRunTest, ProgressShowsOnATerminalForLargeInputsOnly) {
  const std::string large = largeDatabase(converter::kProgressThreshold);
  disk.files[u"C:/large.ruvo_bin_10"] = large;
  disk.files[u"C:/small.kws"] = kKeywordFile;

  // Not a terminal: a script's captured standard error stays empty.
  EXPECT_EQ(converter::kSuccess, run({u"C:/large.ruvo_bin_10", u"C:/out.xml"}));
  EXPECT_EQ(u"", console.errorText);

  console.terminal = true;
  EXPECT_EQ(converter::kSuccess, run({u"C:/small.kws", u"C:/out.xml"}));
  EXPECT_EQ(u"", console.errorText);

  EXPECT_EQ(converter::kSuccess, run({u"C:/large.ruvo_bin_10", u"C:/out.xml"}));
  EXPECT_NE(std::u16string::npos, console.errorText.find(u"\rRuvoConvert: 形式を判定中"));
  EXPECT_EQ(std::u16string::npos, console.errorText.find(u"\rRuvoConvert: 変換中"))
      << "detection shows no share";

  EXPECT_EQ(converter::kSuccess,
            run({u"--from", u"repair", u"C:/large.ruvo_bin_10", u"C:/out.xml"}));
  const std::u16string& shown = console.errorText;
  for (const std::u16string stage : {u"読み込み中 100%", u"変換中 0%", u"変換中 100%",
                                     u"出力の形式へ変換中 100%", u"書き込み中"}) {
    EXPECT_NE(std::u16string::npos, shown.find(u"\rRuvoConvert: " + stage))
        << test_support::toUtf8(stage);
  }
  EXPECT_EQ(std::u16string::npos, shown.find(u'\n')) << "progress is one line, rewritten";
  // The line is blanked at the end.
  ASSERT_EQ(u'\r', shown.back());
  const std::size_t blank = shown.rfind(u'\r', shown.size() - 2) + 1;
  ASSERT_LT(blank, shown.size() - 1);
  EXPECT_EQ(std::u16string(shown.size() - 1 - blank, u' '),
            shown.substr(blank, shown.size() - 1 - blank));
  EXPECT_EQ(keywordManagerConversion(large, nullptr, u"large.ruvo_bin_10", stagedType(u"xml")),
            disk.files[u"C:/out.xml"]);
}

TEST_F(ConversionRunTest, ProgressOfAPipeCountsMegabytesAndGivesWayToAMessage) {
  console.terminal = true;
  console.input = largeDatabase(2 * converter::kProgressThreshold);
  EXPECT_EQ(converter::kUsageError, run({u"-", u"C:/out.unknown"}))
      << "a usage error comes before any reading";
  console.errorText.clear();

  disk.files[u"C:/out.xml"] = "old";
  disk.operations = 0;
  disk.failAt = 1;
  EXPECT_EQ(converter::kWriteFailed, run({u"--from", u"ruvo10", u"-", u"C:/out.xml"}));
  const std::u16string& shown = console.errorText;
  EXPECT_NE(std::u16string::npos, shown.find(u"\rRuvoConvert: 読み込み中 1 MB"));
  EXPECT_NE(std::u16string::npos, shown.find(u"\rRuvoConvert: 読み込み中 2 MB"));
  // The message starts on a blanked line.
  const std::u16string message =
      u"RuvoConvert: \"C:/out.xml\" の書き込みに失敗しました。（ストリームが開けませんでした。)\n";
  ASSERT_GT(shown.size(), message.size() + 2);
  EXPECT_EQ(message, shown.substr(shown.size() - message.size()));
  EXPECT_EQ(u" \r", shown.substr(shown.size() - message.size() - 2, 2));
  EXPECT_EQ("old", disk.files[u"C:/out.xml"]);
}

// --- help and the format list ----------------------------------------------

TEST_F(ConversionRunTest, HelpListsTheAliasesAndEveryExitCode) {
  EXPECT_EQ(converter::kSuccess, run({u"--help"}));
  const std::u16string& help = console.outputText;
  EXPECT_EQ(u"使い方: RuvoConvert [--from 形式] [--to 形式] [--filters フォルダ] 入力|- 出力|-\n",
            firstLine(help));
  for (const converter::TypeAlias& alias : converter::typeAliases()) {
    EXPECT_NE(std::u16string::npos, help.find(u"\n  " + std::u16string(alias.alias) + u" "))
        << test_support::toUtf8(std::u16string(alias.alias));
  }
  for (char16_t code = u'0'; code <= u'6'; ++code) {
    EXPECT_NE(std::u16string::npos, help.find(u"\n  " + std::u16string(1, code) + u"  "))
        << "exit code " << char(code);
  }
  EXPECT_EQ(u"", console.errorText);
}

TEST_F(ConversionRunTest, TheListShowsEveryFormatAndConversion) {
  EXPECT_EQ(converter::kSuccess, run({u"--list"}));
  const std::u16string& list = console.outputText;
  EXPECT_EQ(u"変換フィルタのフォルダ: " + converter_test::filterFolder() + u"\n", firstLine(list));
  EXPECT_NE(std::u16string::npos,
            list.find(u"\n  xml     Ruvo ver 0.2 XMLファイル  [入力と出力]  *.xml\n"));
  EXPECT_NE(std::u16string::npos, list.find(u"\n  repair  Ruvo コマンドデータベース ver 1.0 "
                                            u"破損データ  [入力のみ]  *.ruvo_bin_10\n"));
  EXPECT_NE(
      std::u16string::npos,
      list.find(u"\n  ruvo01  Ruvo コマンドデータベース ver 0.1  [入力と出力]  *.CmdDB;cmd_db\n"));
  EXPECT_NE(std::u16string::npos,
            list.find(u"\n  auto    すべてのファイル形式  [入力の形式を判定]  *\n"));
  const auto& manager = converter_test::stagedManager();
  EXPECT_EQ(11u, manager.interfaceTable().size());
  for (const db_filter::FilterInterface& f : manager.interfaceTable()) {
    const std::u16string line = u"\n  " + f.source->type_name + u" -> " + f.destination->type_name +
                                u"  " + f.dllPath + u" #" +
                                std::u16string(1, char16_t(u'0' + f.number)) + u"\n";
    EXPECT_NE(std::u16string::npos, list.find(line)) << test_support::toUtf8(line);
  }
}

// --filters names another folder; one without libraries leaves the native
// format alone.
TEST_F(ConversionRunTest, TheFiltersOptionNamesTheFolder) {
  const test_support::TempDir empty;
  disk.folders.insert(empty.path());
  EXPECT_EQ(converter::kSuccess, run({u"--filters", empty.path(), u"--list"}));
  EXPECT_NE(std::u16string::npos,
            console.outputText.find(u"変換フィルタのフォルダ: " + empty.path() + u"\n"));
  EXPECT_NE(std::u16string::npos, console.outputText.find(u"\n  (ありません)\n"));

  disk.files[u"C:/in.kws"] = kKeywordFile;
  EXPECT_EQ(converter::kUsageError, run({u"--filters", empty.path(), u"C:/in.kws", u"C:/out.xml"}));
  EXPECT_EQ(converter::kUsageError, run({u"--filters", empty.path(), u"--from", u"kws",
                                         u"C:/in.kws", u"C:/o.ruvo_bin_10"}));
  EXPECT_EQ(converter::kBadData,
            run({u"--filters", empty.path(), u"C:/in.kws", u"C:/o.ruvo_bin_10"}))
      << "only the native format is left to detect";
}

}  // namespace
