#include "utility/file/file_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/temp_dir.h"
#include "utility/exception.h"
#include "utility/file/path.h"

namespace tansy {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;
using test_support::toUtf8;

// Runs the call and returns the message of the tansy::Exception it throws.
template <typename Call>
std::u16string failureOf(Call call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.message();
  }
  return u"(no exception)";
}

class FileEntryTest : public ::testing::Test {
 protected:
  bool present(const std::u16string& name) const { return PathEntry(dir.file(name)).exists(); }
  void makeFolder(const std::u16string& name) const { PathEntry(dir.file(name)).createDirectory(); }

  TempDir dir;
};

TEST_F(FileEntryTest, ProbesAFileAndAFolder) {
  const std::u16string path = dir.writeFile(u"ファイル.txt", "12345");
  PathEntry file(path);
  EXPECT_TRUE(file.exists());
  EXPECT_TRUE(file.isFile());
  EXPECT_FALSE(file.isDirectory());
  EXPECT_EQ(file.size(), 5u);
  EXPECT_EQ(file.name(), u"ファイル.txt");
  EXPECT_EQ(file.directoryPath(), dir.path());
  EXPECT_EQ(file.fullPath(), path);
  // Written moments ago: within a day of now, in UTC.
  EXPECT_LT(currentTimeStamp() - file.lastWriteTime(), 86400u);

  PathEntry folder(dir.path());
  EXPECT_TRUE(folder.exists());
  EXPECT_TRUE(folder.isDirectory());
  EXPECT_FALSE(folder.isFile());
}

// Names nothing can exist under: "<" (refused by Windows), a NUL inside the
// name (refused on POSIX; Windows ends the name there) and a name longer than
// any file system takes.
TEST_F(FileEntryTest, NothingThereIsAValidEntryThatDoesNotExist) {
  const std::u16string invalid[] = {u"a<b", std::u16string(u"a\0b", 3), std::u16string(300, u'x')};
  std::u16string paths[] = {dir.file(u"missing"), dir.file(u"missing/inner.txt")};
  for (const std::u16string& path : paths) {
    PathEntry entry(path);
    EXPECT_FALSE(entry.exists()) << toUtf8(path);
    EXPECT_FALSE(entry.isFile());
    EXPECT_FALSE(entry.isDirectory());
    EXPECT_EQ(entry.size(), 0u);
    EXPECT_EQ(entry.lastWriteTime(), 0u);
  }
  for (const std::u16string& name : invalid) {
    EXPECT_FALSE(PathEntry(dir.file(name)).exists()) << toUtf8(name);
  }
}

TEST_F(FileEntryTest, ReportsTheFullSizeOfAHugeFile) {
  const std::u16string path = dir.writeFile(u"huge.bin", "");
  const std::uint64_t fiveGiB = 5ull << 30;
  // Sparse where the file system allows it, so nothing is written.
  fs::resize_file(fs::path(path), fiveGiB);
  EXPECT_EQ(PathEntry(path).size(), fiveGiB);
  auto children = PathEntry(dir.path()).enumerate();
  ASSERT_FALSE(children->atEnd());
  EXPECT_EQ(children->current().size(), fiveGiB);
}

TEST_F(FileEntryTest, NavigatesBetweenEntries) {
  PathEntry top(dir.path());
  auto child = top.child(u"new.txt");
  EXPECT_EQ(child->fullPath(), dir.file(u"new.txt"));
  EXPECT_FALSE(child->exists());
  dir.writeFile(u"new.txt", "abc");
  EXPECT_FALSE(child->exists()) << "probed once, when made";
  auto again = child->refreshed();
  EXPECT_TRUE(again->exists());
  EXPECT_EQ(again->size(), 3u);
  EXPECT_EQ(again->parent()->fullPath(), dir.path());
  EXPECT_EQ(PathEntry(u"relative").parent(), nullptr);
  EXPECT_EQ(top.entryIn(u"x", u"y")->fullPath(), u"x/y");
  EXPECT_EQ(top.entryFor(u"z")->fullPath(), u"z");
}

TEST_F(FileEntryTest, EnumerationSkipsDotEntries) {
  dir.writeFile(u"a.txt", "1");
  dir.writeFile(u".hidden", "22");
  makeFolder(u"sub");
  std::set<std::u16string> names;
  for (auto children = PathEntry(dir.path()).enumerate(); !children->atEnd(); children->next()) {
    const FoundEntry& found = children->current();
    names.insert(found.name());
    EXPECT_TRUE(found.exists());
    EXPECT_EQ(found.directoryPath(), dir.path());
    EXPECT_EQ(found.fullPath(), dir.file(found.name()));
    EXPECT_EQ(found.isDirectory(), found.name() == u"sub");
    EXPECT_EQ(found.isFile(), found.name() != u"sub");
    if (found.name() == u".hidden") {
      EXPECT_EQ(found.size(), 2u);
    }
  }
  EXPECT_EQ(names, (std::set<std::u16string>{u"a.txt", u".hidden", u"sub"}));

  EXPECT_TRUE(PathEntry(dir.file(u"sub")).enumerate()->atEnd());
  try {
    PathEntry(dir.file(u"missing")).enumerate();
    ADD_FAILURE() << "a missing folder opened";
  } catch (const WinApiError& e) {
    EXPECT_EQ(e.detail(), u"ディレクトリが開けませんでした。");
    EXPECT_EQ(e.kind(), ErrorKind::FileNotFound);
  }
}

TEST_F(FileEntryTest, RemoveTakesFilesAndEmptyFoldersOnly) {
  dir.writeFile(u"f.txt", "x");
  makeFolder(u"empty");
  makeFolder(u"full");
  dir.writeFile(u"full/inner.txt", "x");

  PathEntry(dir.file(u"f.txt")).remove();
  PathEntry(dir.file(u"empty")).remove();
  EXPECT_FALSE(present(u"f.txt"));
  EXPECT_FALSE(present(u"empty"));

  const std::u16string full = dir.file(u"full");
  EXPECT_EQ(failureOf([&] { PathEntry(full).remove(); }),
            u"ディレクトリ \"" + full +
                u"\" の削除に失敗しました。WindowsAPIエラー(145)が発生したため、");
  EXPECT_TRUE(present(u"full/inner.txt"));
  const std::u16string missing = dir.file(u"missing");
  EXPECT_EQ(failureOf([&] { PathEntry(missing).remove(); }),
            u"ファイル \"" + missing + u"\" の削除に失敗しました。ファイルが存在しなかったため、");

  EXPECT_NE(failureOf([&] { PathEntry(dir.path()).removeChildren(); }), u"(no exception)");
  PathEntry(full).removeChildren();
  EXPECT_FALSE(present(u"full/inner.txt"));
}

TEST_F(FileEntryTest, CopyNeverOverwrites) {
  const std::u16string source = dir.writeFile(u"source.txt", "new");
  const std::u16string target = dir.writeFile(u"target.txt", "old");
  EXPECT_EQ(failureOf([&] { PathEntry(source).copyTo(target); }),
            u"ファイルのコピーに失敗しました。WindowsAPIエラー(80)が発生したため、");
  EXPECT_EQ(TempDir::readFile(target), "old");

  PathEntry(source).copyTo(dir.file(u"copy.txt"));
  EXPECT_EQ(TempDir::readFile(dir.file(u"copy.txt")), "new");
  EXPECT_EQ(failureOf([&] { PathEntry(dir.file(u"missing")).copyTo(dir.file(u"x")); }),
            u"転送元ファイルが存在しません。");
}

TEST_F(FileEntryTest, CopiesAFolderWithEverythingInIt) {
  makeFolder(u"tree");
  makeFolder(u"tree/sub");
  dir.writeFile(u"tree/a.txt", "a");
  dir.writeFile(u"tree/sub/b.txt", "b");
  PathEntry(dir.file(u"tree")).copyTo(dir.file(u"copy"));
  EXPECT_EQ(TempDir::readFile(dir.file(u"copy/a.txt")), "a");
  EXPECT_EQ(TempDir::readFile(dir.file(u"copy/sub/b.txt")), "b");
  EXPECT_TRUE(present(u"tree/sub/b.txt"));
}

TEST_F(FileEntryTest, MoveRenamesButNeverReplaces) {
  const std::u16string source = dir.writeFile(u"a.txt", "a");
  const std::u16string existing = dir.writeFile(u"b.txt", "b");
  EXPECT_EQ(failureOf([&] {
              PathEntry(source).moveTo(existing);
            }).rfind(u"ファイルの移動に失敗しました。", 0),
            0u);
  EXPECT_EQ(TempDir::readFile(existing), "b");
  PathEntry(source).moveTo(dir.file(u"c.txt"));
  EXPECT_FALSE(present(u"a.txt"));
  EXPECT_EQ(TempDir::readFile(dir.file(u"c.txt")), "a");
}

// The folder on another volume where the system has one (tmpfs beside the
// temporary folder on Linux, also as Z: under Wine): a folder cannot be
// renamed there and is copied, then taken down.
TEST_F(FileEntryTest, MovesAFolderToAnotherVolume) {
  std::u16string volume;
  for (const char16_t* candidate : {u"/dev/shm", u"Z:/dev/shm"}) {
    std::error_code error;
    if (fs::is_directory(fs::path(candidate), error)) volume = candidate;
  }
  if (volume.empty()) GTEST_SKIP() << "no second volume";
  makeFolder(u"tree");
  makeFolder(u"tree/sub");
  dir.writeFile(u"tree/sub/b.txt", "b");
  const std::u16string target = volume + u"/ruvo-move-" + namePart(dir.path());
  PathEntry(dir.file(u"tree")).moveTo(target);
  const bool moved = PathEntry(target + u"/sub/b.txt").exists();
  fs::remove_all(fs::path(target));
  EXPECT_TRUE(moved);
  EXPECT_FALSE(present(u"tree"));
}

// Taking the moved tree down must remove a link inside it, never what the
// link points to: that folder lies outside the tree and stays whole.
TEST_F(FileEntryTest, MovingAFolderToAnotherVolumeKeepsWhatItsLinksPointTo) {
  std::u16string volume;
  for (const char16_t* candidate : {u"/dev/shm", u"Z:/dev/shm"}) {
    std::error_code error;
    if (fs::is_directory(fs::path(candidate), error)) volume = candidate;
  }
  if (volume.empty()) GTEST_SKIP() << "no second volume";
  makeFolder(u"outside");
  dir.writeFile(u"outside/keep.txt", "k");
  makeFolder(u"tree");
  dir.writeFile(u"tree/a.txt", "a");
  std::error_code linkError;
  fs::create_directory_symlink(fs::path(dir.file(u"outside")), fs::path(dir.file(u"tree/link")),
                               linkError);
  if (linkError) GTEST_SKIP() << "no folder links here";
  const std::u16string target = volume + u"/ruvo-move-link-" + namePart(dir.path());
  PathEntry(dir.file(u"tree")).moveTo(target);
  const bool moved = PathEntry(target + u"/a.txt").exists();
  fs::remove_all(fs::path(target));
  EXPECT_TRUE(moved);
  EXPECT_FALSE(present(u"tree"));
  EXPECT_TRUE(present(u"outside/keep.txt"));
}

TEST_F(FileEntryTest, CreatesMissingFoldersFromTheTopDown) {
  makeFolder(u"a");
  PathEntry(dir.file(u"a/b/c")).createDirectories();
  EXPECT_TRUE(PathEntry(dir.file(u"a/b/c")).isDirectory());
  PathEntry(dir.file(u"a/b/c")).createDirectories();  // nothing to do
  EXPECT_EQ(failureOf([&] { PathEntry(dir.file(u"a")).createDirectory(); }),
            u"ディレクトリの作成に失敗しました。WindowsAPIエラー(183)が発生したため、");
}

TEST_F(FileEntryTest, WritesReadsAndEmptiesFiles) {
  PathEntry entry(dir.file(u"data.bin"));
  {
    auto out = entry.openForWrite();
    out->write("hello", 5);
    out->flush();
  }
  EXPECT_EQ(TempDir::readFile(dir.file(u"data.bin")), "hello");
  {
    auto in = entry.openForRead();
    char buffer[8] = {};
    EXPECT_EQ(in->read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
  }
  entry.createEmptyFile();
  EXPECT_EQ(PathEntry(dir.file(u"data.bin")).size(), 0u);
}

TEST_F(FileEntryTest, DeletesTreesAndContents) {
  makeFolder(u"tree");
  makeFolder(u"tree/sub");
  dir.writeFile(u"tree/sub/b.txt", "b");
  dir.writeFile(u"tree/a.txt", "a");
  PathEntry(dir.file(u"tree")).deleteContents();
  EXPECT_TRUE(PathEntry(dir.file(u"tree")).isDirectory());
  EXPECT_TRUE(PathEntry(dir.file(u"tree")).enumerate()->atEnd());

  makeFolder(u"tree/again");
  PathEntry(dir.file(u"tree")).deleteTree();
  EXPECT_FALSE(present(u"tree"));
  const std::u16string missing = dir.file(u"missing");
  EXPECT_EQ(failureOf([&] { PathEntry(missing).deleteTree(); }),
            u"ファイル \"" + backslashPath(missing) + u"\" の削除に失敗しました。");
}

// A relative path would be resolved against the current folder (and an
// empty one against the drive root), so it is refused before the shell sees
// it. The refusal of empty and root paths is checked on the predicates only:
// a fault there must not be able to reach a real root.
TEST_F(FileEntryTest, RecursiveDeletesRefuseRelativePaths) {
  makeFolder(u"rel");
  dir.writeFile(u"rel/keep.txt", "k");
  const fs::path before = fs::current_path();
  fs::current_path(fs::path(dir.path()));
  const std::u16string tree = failureOf([] { PathEntry(u"rel").deleteTree(); });
  const std::u16string contents = failureOf([] { PathEntry(u"rel").deleteContents(); });
  fs::current_path(before);
  EXPECT_EQ(tree, u"ファイル \"rel\" の削除に失敗しました。");
  EXPECT_EQ(contents, u"ファイル \"rel\\*\" の削除に失敗しました。");
  EXPECT_TRUE(present(u"rel/keep.txt"));
  EXPECT_FALSE(file_system::isDeletablePath(u""));
  EXPECT_FALSE(file_system::isDeletablePath(u"/"));
  EXPECT_FALSE(file_system::isDeletablePath(u"C:/"));
  EXPECT_TRUE(file_system::isDeletablePath(dir.path()));
}

}  // namespace
}  // namespace tansy
