// What the hand-over to a file dialog types for a row path.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "launcher/core/periphery/file_dialog_entry.h"
#include "tests/support/temp_dir.h"
#include "utility/exception.h"

namespace {

FolderProbe folders(std::set<std::u16string> existing) {
  return [existing](const std::u16string& path) {
    if (path == u"X:/not/ready" || path == u"X:/not") throw tansy::Exception(u"not ready");
    return existing.count(path) > 0;
  };
}

TEST(FileDialogEntryTest, FoldersFilesAndMissingFolders) {
  const FolderProbe probe = folders({u"C:/Data", u"C:\\Data", u"C:/Data/Sub", u"C:\\Data\\Sub\\"});
  const struct {
    std::u16string path;
    bool found;
    std::u16string folder;
    std::u16string name;
  } cases[] = {
      {u"C:/Data", true, u"C:\\Data", u""},
      {u"C:\\Data\\Sub\\", true, u"C:\\Data\\Sub\\", u""},
      {u"C:/Data/Sub/new.txt", true, u"C:\\Data\\Sub", u"new.txt"},
      {u"C:\\Data\\report.doc", true, u"C:\\Data", u"report.doc"},
      {u"C:/Data/missing/", true, u"C:\\Data", u"missing"},
      {u"C:/Nowhere/a.txt", false, u"", u""},
      {u"plain", false, u"", u""},
      {u"", false, u"", u""},
      {u"X:/not/ready", false, u"", u""},
  };
  for (const auto& c : cases) {
    const std::optional<FileDialogEntry> entry = fileDialogEntryFor(c.path, probe);
    ASSERT_EQ(entry.has_value(), c.found) << test_support::toUtf8(c.path);
    if (!entry) continue;
    EXPECT_EQ(entry->folder, c.folder) << test_support::toUtf8(c.path);
    EXPECT_EQ(entry->name, c.name) << test_support::toUtf8(c.path);
  }
}

}  // namespace
