// The add-command dialog's proposals: the name of a path, the program test,
// and the suggestions from a version resource.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/core/periphery/command_proposal.h"
#include "tests/support/temp_dir.h"

namespace {

struct CountingReader {
  std::optional<std::vector<VersionStrings>> answer;
  std::vector<std::u16string> asked;

  VersionReader reader() {
    return [this](const std::u16string& path) {
      asked.push_back(path);
      return answer;
    };
  }
};

TEST(CommandProposalTest, NameIsTheLastPartOfThePath) {
  const struct {
    std::u16string path;
    std::u16string name;
  } cases[] = {
      {u"C:\\Program Files\\Word\\winword.exe", u"winword.exe"},
      {u"C:\\Data\\", u"Data"},
      {u"C:\\Data", u"Data"},
      {u"C:/Data/", u"Data"},
      {u"C:\\Data\\\\", u""},
      {u"http://example.com/", u"example.com"},
      {u"notepad", u"notepad"},
      {u"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(proposedName(c.path), c.name) << test_support::toUtf8(c.path);
}

TEST(CommandProposalTest, UrlsBaseNamesAndLettersInOrder) {
  EXPECT_TRUE(isUrlPath(u"http://example.com/a.exe"));
  EXPECT_TRUE(isUrlPath(u"file:///C:/a.exe"));
  EXPECT_FALSE(isUrlPath(u"C:\\a\\b.exe"));
  EXPECT_FALSE(isUrlPath(u"C:/a/b.exe"));
  EXPECT_FALSE(isUrlPath(u"http:/x"));
  EXPECT_FALSE(isUrlPath(u"/x"));
  EXPECT_TRUE(isUrlPath(u"://x"));

  EXPECT_EQ(programBaseName(u"winword.exe"), u"winword");
  EXPECT_EQ(programBaseName(u"app32.exe"), u"app");
  EXPECT_EQ(programBaseName(u"7z.exe"), u"7z");
  EXPECT_EQ(programBaseName(u"123.exe"), u"");
  EXPECT_EQ(programBaseName(u"tool２.exe"), u"tool");  // wide digit

  EXPECT_TRUE(occursInOrder(u"winword", u"Microsoft winword Document"));
  EXPECT_TRUE(occursInOrder(u"ioWd", u"Microsoft Word"));
  EXPECT_FALSE(occursInOrder(u"winword", u"Microsoft Word"));
  EXPECT_FALSE(occursInOrder(u"Word", u"word"));
  EXPECT_FALSE(occursInOrder(u"", u"anything"));
}

TEST(CommandProposalTest, ProgramWithDescriptionsAndComments) {
  CountingReader version;
  version.answer = std::vector<VersionStrings>{
      {u"writer tool", u""},  // holds "writer": selected for now
      {u"", u"最初のコメント"},
      {u"Something else", u"二番目"},
      {u"the writer, again", u""},  // holds it too, later: wins
  };
  const CommandProposal p = proposeCommand(u"C:\\bin\\writer32.EXE", version.reader());
  EXPECT_EQ(version.asked, std::vector<std::u16string>{u"C:\\bin\\writer32.EXE"});
  EXPECT_EQ(p.keywordChoices,
            (std::vector<std::u16string>{u"writer32.EXE", u"writer tool", u"Something else",
                                         u"the writer, again"}));
  EXPECT_EQ(p.keywordSelection, 3);
  EXPECT_EQ(p.command.keyword, u"the writer, again");
  EXPECT_EQ(p.commentChoices, (std::vector<std::u16string>{u"最初のコメント", u"二番目"}));
  EXPECT_EQ(p.commentSelection, 0);
  EXPECT_EQ(p.command.comment, u"最初のコメント");
  EXPECT_EQ(p.command.path, u"C:\\bin\\writer32.EXE");
  EXPECT_EQ(p.command.args, u"");
}

TEST(CommandProposalTest, WithoutAMatchingDescriptionTheNameStays) {
  CountingReader version;
  version.answer = std::vector<VersionStrings>{{u"Microsoft Word", u""}};
  const CommandProposal p = proposeCommand(u"C:/Office/winword.exe", version.reader());
  EXPECT_EQ(p.command.keyword, u"winword.exe");
  EXPECT_EQ(p.keywordSelection, -1);
  EXPECT_EQ(p.keywordChoices, (std::vector<std::u16string>{u"winword.exe", u"Microsoft Word"}));
  EXPECT_EQ(p.command.comment, u"");
  EXPECT_EQ(p.commentSelection, -1);
}

TEST(CommandProposalTest, UnreadableVersionKeepsTheName) {
  CountingReader version;  // answers nullopt
  const CommandProposal p = proposeCommand(u"C:\\tools\\plain.exe", version.reader());
  EXPECT_EQ(version.asked.size(), 1u);
  EXPECT_EQ(p.command.keyword, u"plain.exe");
  EXPECT_EQ(p.keywordChoices, std::vector<std::u16string>{u"plain.exe"});
  EXPECT_TRUE(p.commentChoices.empty());
}

TEST(CommandProposalTest, NoVersionLookupForAnythingButAProgram) {
  const struct {
    std::u16string path;
    std::u16string keyword;
  } cases[] = {
      {u"C:\\.exe", u".exe"},                           // fewer than five characters
      {u"http://example.com/setup.exe", u"setup.exe"},  // a URL
      {u"C:\\Data\\", u"Data"},                         // a folder
      {u"C:\\Docs\\memo.txt", u"memo.txt"},             // a document
      {u"C:\\Docs\\exe", u"exe"},
  };
  for (const auto& c : cases) {
    CountingReader version;
    version.answer = std::vector<VersionStrings>{{u"x", u"y"}};
    const CommandProposal p = proposeCommand(c.path, version.reader());
    EXPECT_TRUE(version.asked.empty()) << test_support::toUtf8(c.path);
    EXPECT_EQ(p.command.keyword, c.keyword) << test_support::toUtf8(c.path);
    EXPECT_EQ(p.command.path, c.path);
    EXPECT_EQ(p.keywordChoices, std::vector<std::u16string>{c.keyword});
    EXPECT_EQ(p.command.comment, u"");
  }
  // Exactly five characters is a program.
  CountingReader version;
  proposeCommand(u"C:\\a.exe", version.reader());
  EXPECT_EQ(version.asked.size(), 1u);
}

}  // namespace
