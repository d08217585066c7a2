// Saving over a file: a failure of any single file operation, or a crash
// before any of them, never leaves the old content lost or a partial file
// under the target name. The file system is an in-memory one that fails the
// operation the test picks.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "utility/file/file_replace.h"
#include "tests/support/temp_dir.h"
#include "utility/exception.h"
#include "utility/file/path.h"
#include "utility/stream/memory_stream.h"

namespace {

using Files = std::map<std::u16string, std::string>;

struct FakeDisk {
  Files files;
  int operations = 0;
  int failAt = 0;          // the number of the operation that fails; 0 for none
  int renameRefusals = 0;  // renames refused with refusalCode before one goes through
  std::uint32_t refusalCode = 0;
  std::vector<Files> snapshots;  // the files before each operation, as a crash would leave them

  // Counts one operation; true when it is the one to fail.
  bool failsNow() {
    snapshots.push_back(files);
    return ++operations == failAt;
  }
  [[noreturn]] static void fail() { throw tansy::Exception(u"injected"); }
};

class FakeOutput : public tansy::OutputStream {
 public:
  FakeOutput(std::shared_ptr<FakeDisk> disk, std::u16string path)
      : disk_(std::move(disk)), path_(std::move(path)) {}
  void write(const void* buffer, std::size_t n) override {
    const char* bytes = static_cast<const char*>(buffer);
    if (disk_->failsNow()) {
      disk_->files[path_].append(bytes, n / 2);  // a write that stops half-way
      FakeDisk::fail();
    }
    disk_->files[path_].append(bytes, n);
  }
  void flush() override {
    if (disk_->failsNow()) FakeDisk::fail();
  }
  // A file on a network share may report a lost write only when closed.
  void close() override {
    if (disk_->failsNow()) FakeDisk::fail();
  }

 private:
  std::shared_ptr<FakeDisk> disk_;
  std::u16string path_;
};

class FakeEntry : public tansy::FileEntry {
 public:
  FakeEntry(std::shared_ptr<FakeDisk> disk, std::u16string path)
      : disk_(std::move(disk)), path_(std::move(path)) {}

  bool exists() const override { return disk_->files.count(path_) != 0; }
  bool isDirectory() const override { return false; }
  bool isFile() const override { return exists(); }
  std::u16string directoryPath() const override { return tansy::directoryPart(path_); }
  std::u16string name() const override { return tansy::namePart(path_); }
  std::u16string fullPath() const override { return path_; }
  std::uint64_t size() const override { return exists() ? disk_->files.at(path_).size() : 0; }
  tansy::TimeStamp creationTime() const override { return 0; }
  tansy::TimeStamp lastWriteTime() const override { return 0; }
  tansy::TimeStamp lastAccessTime() const override { return 0; }
  std::unique_ptr<tansy::FileEntry> entryIn(const std::u16string& directory,
                                            const std::u16string& name) const override {
    return entryFor(tansy::joinPath(directory, name));
  }
  std::unique_ptr<tansy::FileEntry> entryFor(const std::u16string& path) const override {
    return std::make_unique<FakeEntry>(disk_, path);
  }
  std::unique_ptr<tansy::InputStream> openForRead() const override {
    return std::make_unique<tansy::MemoryInputStream>(disk_->files.at(path_));
  }
  std::unique_ptr<tansy::OutputStream> openForWrite() const override {
    if (disk_->failsNow()) FakeDisk::fail();
    disk_->files[path_].clear();
    return std::make_unique<FakeOutput>(disk_, path_);
  }
  std::unique_ptr<tansy::EntryEnumerator> enumerate() const override {
    throw tansy::Exception(u"unused");
  }
  void remove() const override {
    if (disk_->failsNow() || !exists()) FakeDisk::fail();
    disk_->files.erase(path_);
  }
  void moveTo(const std::u16string&) const override { throw tansy::Exception(u"unused"); }
  void replaceFile(const std::u16string& target) const override {
    if (disk_->failsNow() || !exists()) FakeDisk::fail();
    if (disk_->renameRefusals > 0) {
      --disk_->renameRefusals;
      throw tansy::WinApiError(u"ファイルの移動に失敗しました。", disk_->refusalCode);
    }
    disk_->files[target] = disk_->files[path_];
    disk_->files.erase(path_);
  }
  void copyTo(const std::u16string&) const override { throw tansy::Exception(u"unused"); }
  void createDirectory() const override { throw tansy::Exception(u"unused"); }

 private:
  std::shared_ptr<FakeDisk> disk_;
  std::u16string path_;
};

const std::u16string kTarget = u"/data/Ruvo_Setting.xml";
const std::u16string kTemporary = tansy::temporarySavePath(kTarget);
const std::string kOld = "old settings, complete";
const std::string kNew = "new settings, complete as well";

TEST(FileReplaceTest, EveryFailingOperationLeavesTheOldFileWholeAndNoTemporaryFile) {
  for (const bool hadOld : {true, false}) {
    for (int failAt = 1;; ++failAt) {
      SCOPED_TRACE(::testing::Message()
                   << "old file " << hadOld << ", failing operation " << failAt);
      auto disk = std::make_shared<FakeDisk>();
      if (hadOld) disk->files[kTarget] = kOld;
      disk->failAt = failAt;
      bool failed = false;
      try {
        tansy::replaceFileContent(FakeEntry(disk, kTarget), kNew);
      } catch (const tansy::Exception& e) {
        failed = true;
        EXPECT_EQ(e.detail(), u"injected");
      }
      // A crash before any operation leaves the complete old or new bytes.
      for (const Files& moment : disk->snapshots) {
        const auto at = moment.find(kTarget);
        if (at == moment.end()) {
          EXPECT_FALSE(hadOld);
        } else {
          EXPECT_TRUE(at->second == kNew || (hadOld && at->second == kOld)) << at->second;
        }
      }
      EXPECT_EQ(disk->files.count(kTemporary), 0u);
      if (failed) {
        if (hadOld) {
          ASSERT_EQ(disk->files.count(kTarget), 1u);
          EXPECT_EQ(disk->files.at(kTarget), kOld);
        } else {
          EXPECT_EQ(disk->files.count(kTarget), 0u);
        }
      } else {
        ASSERT_EQ(disk->files.count(kTarget), 1u);
        EXPECT_EQ(disk->files.at(kTarget), kNew);
      }
      if (disk->operations < failAt) break;  // the save ran without a failure
    }
  }
}

TEST(FileReplaceTest, ASuccessfulSaveLeavesOnlyTheTarget) {
  auto disk = std::make_shared<FakeDisk>();
  disk->files[kTarget] = kOld;
  tansy::replaceFileContent(FakeEntry(disk, kTarget), kNew);
  EXPECT_EQ(disk->files, (Files{{kTarget, kNew}}));
}

TEST(FileReplaceTest, ARenameRefusedWhileAnotherProgramHoldsTheFileIsRetried) {
  const struct {
    std::uint32_t code;
    int times;
    bool saved;
  } cases[] = {
      {32, 3, true},     // another program let go of the file
      {33, 2, true},     // a lock, the same
      {5, 4, true},      // a holder that shares deletion: access denied, the same
      {32, 100, false},  // it never did: reported
      {5, 100, false},   // a target that stays read-only: reported
      {2, 1, false},     // anything else: reported at once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code << " x" << c.times);
    auto disk = std::make_shared<FakeDisk>();
    disk->files[kTarget] = kOld;
    disk->refusalCode = c.code;
    disk->renameRefusals = c.times;
    if (c.saved) {
      tansy::replaceFileContent(FakeEntry(disk, kTarget), kNew);
      EXPECT_EQ(disk->files, (Files{{kTarget, kNew}}));
    } else {
      try {
        tansy::replaceFileContent(FakeEntry(disk, kTarget), kNew);
        ADD_FAILURE() << "saved";
      } catch (const tansy::WinApiError& e) {
        EXPECT_EQ(e.errorCode(), c.code);
      }
      EXPECT_EQ(disk->files, (Files{{kTarget, kOld}}));
      if (c.code == 2) {
        EXPECT_EQ(disk->renameRefusals, 0);  // tried once
      }
    }
  }
}

TEST(FileReplaceTest, TheTemporaryFileIsNamedAfterTheTargetAndThisProcess) {
  const std::u16string name = tansy::temporarySavePath(u"C:/data/DB.ruvo_bin_10");
  const std::u16string prefix = u"C:/data/DB.ruvo_bin_10.tmp-";
  ASSERT_GT(name.size(), prefix.size());
  EXPECT_EQ(name.substr(0, prefix.size()), prefix);
  EXPECT_EQ(name.find_first_not_of(u"0123456789", prefix.size()), std::u16string::npos)
      << test_support::toUtf8(name);
}

TEST(FileReplaceTest, RealFilesAreReplacedInPlace) {
  test_support::TempDir dir;
  const std::u16string target = dir.writeFile(u"DB.ruvo_bin_10", "old bytes");
  tansy::replaceFileContent(tansy::PathEntry(target), "new");
  EXPECT_EQ(test_support::TempDir::readFile(target), "new");
  EXPECT_FALSE(tansy::PathEntry(tansy::temporarySavePath(target)).exists());

  const std::u16string fresh = dir.file(u"設定.xml");
  tansy::replaceFileContent(tansy::PathEntry(fresh), "first");
  EXPECT_EQ(test_support::TempDir::readFile(fresh), "first");

  tansy::PathEntry(dir.file(u"folder")).createDirectory();
  EXPECT_THROW(tansy::replaceFileContent(tansy::PathEntry(dir.file(u"folder")), "x"),
               tansy::Exception);
  EXPECT_TRUE(tansy::PathEntry(dir.file(u"folder")).isDirectory());
}

// The keyword manager takes relative names from its command line: the
// temporary file and the rename must stay in the current folder.
TEST(FileReplaceTest, RelativeNamesAreSavedInTheCurrentFolder) {
  test_support::TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(dir.path()));
  for (const std::u16string name : {u"x", u"sub/y.xml"}) {
    SCOPED_TRACE(test_support::toUtf8(name));
    if (name.find(u'/') != std::u16string::npos) tansy::PathEntry(u"sub").createDirectory();
    try {
      tansy::replaceFileContent(tansy::PathEntry(name), "first");
      tansy::replaceFileContent(tansy::PathEntry(name), "second");
    } catch (const tansy::Exception& e) {
      ADD_FAILURE() << test_support::toUtf8(e.message());
    }
    EXPECT_EQ(test_support::TempDir::readFile(dir.file(name)), "second");
    EXPECT_FALSE(tansy::PathEntry(dir.file(tansy::temporarySavePath(name))).exists());
  }
  std::filesystem::current_path(before);
}

// A save killed before its rename leaves its temporary file, named after a
// process that is gone; the next successful save of the same file removes
// every such file, and nothing else: not another file's, not a name that
// this code does not write, not a folder. Also for a name in the current
// folder. (A running process's file stays: tests/utility/system, where a
// child process runs.)
TEST(FileReplaceTest, ASaveRemovesTheTemporaryFilesOfEndedProcesses) {
  // No process has these ids (beyond pid_t or the largest POSIX pid, beyond
  // what Windows hands out), so the system answers that they do not run.
  const std::u16string gone = u"4294967280";
  test_support::TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(dir.path()));
  for (const std::u16string& folder : {dir.path() + u"/", std::u16string()}) {
    SCOPED_TRACE(test_support::toUtf8(folder));
    const std::u16string target = folder + u"DB.ruvo_bin_10";
    const std::u16string removed[] = {target + u".tmp-" + gone,
                                      target + u".tmp-" + gone.substr(0, 9)};
    const std::u16string kept[] = {
        folder + u"other.xml.tmp-" + gone,        // another file's
        folder + u"xDB.ruvo_bin_10.tmp-" + gone,  // another file's
        target + u".bak.tmp-" + gone,             // another file's
        target + u".tmp" + gone,                  // no "-"
        target + u".tmp-",                        // no id
        target + u".tmp-0" + gone,                // a leading zero
        target + u".tmp-+" + gone,                // a sign
        target + u".tmp-" + gone + u"x",          // more after the id
        target + u".tmp-" + gone + u"0",          // eleven digits
        target + u".tmp-4294967296",              // beyond 32 bits
    };
    for (const auto& file : removed) tansy::PathEntry(file).createEmptyFile();
    for (const auto& file : kept) tansy::PathEntry(file).createEmptyFile();
    const std::u16string folderEntry = target + u".tmp-" + gone.substr(0, 8);
    tansy::PathEntry(folderEntry).createDirectory();

    tansy::replaceFileContent(tansy::PathEntry(target), "saved");
    EXPECT_EQ(test_support::TempDir::readFile(dir.file(u"DB.ruvo_bin_10")), "saved");
    for (const auto& file : removed) {
      EXPECT_FALSE(tansy::PathEntry(file).exists()) << test_support::toUtf8(file);
    }
    for (const auto& file : kept) {
      EXPECT_TRUE(tansy::PathEntry(file).isFile()) << test_support::toUtf8(file);
      tansy::PathEntry(file).remove();
    }
    EXPECT_TRUE(tansy::PathEntry(folderEntry).isDirectory());
    tansy::PathEntry(folderEntry).remove();
  }
  std::filesystem::current_path(before);
}

// A file made read-only is kept from being replaced, as Windows keeps it; on
// POSIX a rename would replace it, since it asks only for the folder's
// permission (and the super-user passes every permission check).
TEST(FileReplaceTest, AReadOnlyTargetIsNotReplaced) {
  namespace fs = std::filesystem;
  test_support::TempDir dir;
  const std::u16string target = dir.writeFile(u"DB.ruvo_bin_10", "old bytes");
  const fs::perms writable =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(fs::path(target), writable, fs::perm_options::remove);
  std::uint32_t code = 0;
  try {
    tansy::replaceFileContent(tansy::PathEntry(target), "new");
    ADD_FAILURE() << "replaced";
  } catch (const tansy::WinApiError& e) {
    code = e.errorCode();
  }
  fs::permissions(fs::path(target), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(code, 5u);
  EXPECT_EQ(test_support::TempDir::readFile(target), "old bytes");
  EXPECT_FALSE(tansy::PathEntry(tansy::temporarySavePath(target)).exists());
}

// Whatever else stands under the temporary name is not the save's to delete.
TEST(FileReplaceTest, AFolderUnderTheTemporaryNameIsLeftAlone) {
  test_support::TempDir dir;
  const std::u16string target = dir.writeFile(u"DB.ruvo_bin_10", "old bytes");
  const std::u16string temporary = tansy::temporarySavePath(target);
  tansy::PathEntry(temporary).createDirectory();
  tansy::PathEntry(temporary + u"/inside").createEmptyFile();
  EXPECT_THROW(tansy::replaceFileContent(tansy::PathEntry(target), "new"), tansy::Exception);
  EXPECT_EQ(test_support::TempDir::readFile(target), "old bytes");
  EXPECT_TRUE(tansy::PathEntry(temporary + u"/inside").exists());
}

}  // namespace
