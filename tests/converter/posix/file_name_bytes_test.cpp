// POSIX hands the built converter its arguments as bytes. A file name that
// is not UTF-8 has no faithful UTF-16 form: decoded lossily it could name
// another file that exists ("out\xFE.xml" and "out\uFFFD.xml" both become
// the latter), so the program refuses it as a usage error and touches
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter/core/exit_code.h"
#include "tests/converter/child_process.h"
#include "tests/converter/converter_test_support.h"
#include "tests/support/temp_dir.h"
#include "utility/file/path.h"
#include "utility/text/utf8.h"

namespace {

const std::u16string kName = CONVERTER_NAME;

TEST(ConverterFileNameBytes, AnArgumentThatIsNotUtf8IsRefused) {
  test_support::TempDir dir;
  const std::string folder = test_support::toUtf8(dir.path()) + "/";
  dir.writeFile(u"DB.ruvo_bin_10", converter_test::nativeBytes(converter_test::sampleList()));
  const std::u16string unrelated = dir.writeFile(u"out\uFFFD.xml", "unrelated");
  const std::string input = folder + "DB.ruvo_bin_10";
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::u16string shown;
  } cases[] = {
      {"the output", {input, folder + "out\xFE.xml"}, dir.path() + u"/out\uFFFD.xml"},
      {"the input",
       {folder + "DB\xFE.ruvo_bin_10", folder + "x.xml"},
       dir.path() + u"/DB\uFFFD.ruvo_bin_10"},
      {"a folder of filters",
       {"--filters", folder + "\xC0\xAF", input, folder + "x.xml"},
       dir.path() + u"/\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    converter_test::ChildRun child;
    child.program = tansy::normalizePath(CONVERTER_PROGRAM);
    child.byteArguments = c.arguments;
    const converter_test::ChildResult result = converter_test::runChild(child);
    EXPECT_EQ(converter::kUsageError, result.exitCode);
    const std::u16string error = tansy::utf8ToUtf16(result.error);
    EXPECT_EQ(kName + u": 起動時のパラメータが不正です。(引数 \"" + c.shown +
                  u"\" にUTF-8として正しくないバイトがあります。)\n",
              error.substr(0, error.find(u'\n') + 1));
    EXPECT_EQ("", result.output);
    EXPECT_EQ("unrelated", test_support::TempDir::readFile(unrelated));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder + "out\xFE.xml")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder + "x.xml")));
  }
}

}  // namespace
