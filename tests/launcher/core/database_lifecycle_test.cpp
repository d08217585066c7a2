// The database file's lifecycle: round trip through a user folder, saves
// that fail at each step of the write, the protection of an unreadable file
// and the pause while the keyword manager owns the file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "command_db/database_file_reader.h"
#include "launcher/core/database_lifecycle.h"
#include "tests/support/temp_dir.h"
#include "utility/exception.h"
#include "utility/file/file_entry.h"
#include "utility/file/file_replace.h"
#include "utility/stream/file_stream.h"
#include "utility/stream/memory_stream.h"

namespace {

using test_support::TempDir;

// Which step of a save fails: the entry seam breaks it for the temporary
// file (the ".tmp-<process id>" sibling) only.
enum class Fail { nothing, create, write, flush, close, moveIn };

struct FailingStream : tansy::OutputStream {
  std::unique_ptr<tansy::OutputStream> real;
  Fail fail;
  void write(const void* b, std::size_t n) override {
    if (fail == Fail::write) {
      real->write(b, n / 2);  // half of the bytes reach the disk
      throw tansy::WinApiError(u"ストリームへの書き込みに失敗しました。", 112);
    }
    real->write(b, n);
  }
  void flush() override {
    if (fail == Fail::flush)
      throw tansy::WinApiError(u"ストリームへの書き込みに失敗しました。", 29);
    real->flush();
  }
  // The handle goes, but the system reports that the data did not arrive.
  void close() override {
    real->close();
    if (fail == Fail::close)
      throw tansy::WinApiError(u"ストリームへの書き込みに失敗しました。", 59);
  }
};

// How many more opens for reading find the file held unshared by another
// program (error 32), as a scanner at log-on would.
struct HeldFile {
  int opensRefused = 0;
  int opensTried = 0;
};

class FailingEntry : public tansy::PathEntry {
 public:
  FailingEntry(std::u16string path, const Fail* fail, HeldFile* held = nullptr)
      : PathEntry(std::move(path)), fail_(fail), held_(held) {}
  std::unique_ptr<tansy::FileEntry> entryFor(const std::u16string& path) const override {
    return std::make_unique<FailingEntry>(path, fail_, held_);
  }
  std::unique_ptr<tansy::InputStream> openForRead() const override {
    if (held_ != nullptr) {
      ++held_->opensTried;
      if (held_->opensRefused > 0) {
        --held_->opensRefused;
        throw tansy::StreamOpenError(32);
      }
    }
    return PathEntry::openForRead();
  }
  std::unique_ptr<tansy::FileEntry> refreshed() const override { return entryFor(fullPath()); }
  std::unique_ptr<tansy::OutputStream> openForWrite() const override {
    if (!temporary()) return PathEntry::openForWrite();
    if (*fail_ == Fail::create) throw tansy::WinApiError(u"ストリームが開けませんでした。", 5);
    auto stream = std::make_unique<FailingStream>();
    stream->real = PathEntry::openForWrite();
    stream->fail = *fail_;
    return stream;
  }
  void replaceFile(const std::u16string& target) const override {
    if (temporary() && *fail_ == Fail::moveIn)
      throw tansy::WinApiError(u"ファイルの移動に失敗しました。", 5);
    PathEntry::replaceFile(target);
  }

 private:
  bool temporary() const {
    return fullPath().find(tansy::temporarySaveSuffix) != std::u16string::npos;
  }
  const Fail* fail_;
  HeldFile* held_;
};

Command command(const char16_t* keyword, const char16_t* path) { return {keyword, path, u"", u""}; }

class DatabaseLifecycleTest : public ::testing::Test {
 protected:
  std::u16string folder() const { return dir.path() + u"/UserData/someone"; }
  std::unique_ptr<DatabaseLifecycle> lifecycle() {
    return std::make_unique<DatabaseLifecycle>(
        folder(),
        [this](const std::u16string& p) { return std::make_unique<FailingEntry>(p, &fail, &held); },
        DatabaseLifecycle::FolderMaker{}, [] { return tansy::TimeStamp{1700000000}; },
        [this] { ++pauses; });
  }
  // A database file as an earlier run left it.
  std::string existingFile() {
    DatabaseLifecycle earlier(folder());
    CommandDatabase db;
    db.addCommand(command(u"kept", u"kept.exe"));
    db.recordUsage(u"k", 0);
    earlier.save(db, SaveOccasion::userChange);
    return fileBytes(earlier.databasePath());
  }
  std::string fileBytes(const std::u16string& path) const { return TempDir::readFile(path); }

  TempDir dir;
  Fail fail = Fail::nothing;
  HeldFile held;
  int pauses = 0;
};

TEST_F(DatabaseLifecycleTest, FirstSaveCreatesTheFolderAndALoadReadsItBack) {
  auto store = lifecycle();
  CommandDatabase db;
  store->load(db);  // no file: nothing, no error
  EXPECT_EQ(db.commandCount(), 0u);
  db.addCommand(command(u"notepad", u"C:/windows/notepad.exe"));
  db.addCommand(command(u"calc", u"calc.exe"));
  db.recordUsage(u"no", 1);
  EXPECT_TRUE(store->save(db, SaveOccasion::shutdown));
  EXPECT_EQ(store->databasePath(), folder() + u"/DB.ruvo_bin_10");

  CommandDatabase again;
  lifecycle()->load(again);
  ASSERT_EQ(again.commandCount(), 2u);
  EXPECT_EQ(again.keyword(0), u"calc");
  EXPECT_EQ(again.historyCount(), 1u);
  EXPECT_EQ(again.historyText(0), u"no");
}

TEST_F(DatabaseLifecycleTest, AFailedSaveKeepsTheOldFileAndLosesNoHistory) {
  for (Fail step : {Fail::create, Fail::write, Fail::flush, Fail::close, Fail::moveIn}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempDir fresh;
    auto store = std::make_unique<DatabaseLifecycle>(fresh.path(), [this](const std::u16string& p) {
      return std::make_unique<FailingEntry>(p, &fail);
    });
    CommandDatabase db;
    store->load(db);
    db.addCommand(command(u"old", u"old.exe"));
    fail = Fail::nothing;
    store->save(db, SaveOccasion::userChange);
    const std::string before = fileBytes(store->databasePath());

    db.addCommand(command(u"new", u"new.exe"));
    db.recordUsage(u"ne", 1);
    fail = step;
    EXPECT_THROW(store->save(db, SaveOccasion::timer), tansy::Exception);
    EXPECT_EQ(fileBytes(store->databasePath()), before);
    EXPECT_FALSE(tansy::PathEntry(tansy::temporarySavePath(store->databasePath())).exists());

    fail = Fail::nothing;
    EXPECT_TRUE(store->save(db, SaveOccasion::timer));
    CommandDatabase reread;
    store->load(reread);
    EXPECT_EQ(reread.commandCount(), 2u);
    EXPECT_EQ(reread.historyCount(), 1u);  // kept once, not twice
  }
}

TEST_F(DatabaseLifecycleTest, AnUnreadableFileIsNeverOverwrittenByRoutineSaves) {
  auto store = lifecycle();
  tansy::PathEntry(folder()).createDirectories();
  const std::string garbage = "not a database at all";
  dir.writeFile(u"UserData/someone/DB.ruvo_bin_10", garbage);
  CommandDatabase db;
  db.addCommand(command(u"left", u"over.exe"));
  EXPECT_THROW(store->load(db), tansy::Exception);
  EXPECT_EQ(db.commandCount(), 0u);
  EXPECT_TRUE(store->unreadable());

  db.addCommand(command(u"typed", u"run.exe"));
  db.recordUsage(u"t", 0);
  for (SaveOccasion occasion :
       {SaveOccasion::afterRun, SaveOccasion::timer, SaveOccasion::shutdown}) {
    EXPECT_FALSE(store->save(db, occasion));
  }
  EXPECT_EQ(fileBytes(store->databasePath()), garbage);

  // A change the user made is saved, with the unreadable file kept aside.
  EXPECT_TRUE(store->save(db, SaveOccasion::userChange));
  EXPECT_EQ(store->brokenCopy(), folder() + u"/DB.ruvo_bin_10.broken-20231114-221320");
  EXPECT_EQ(fileBytes(store->brokenCopy()), garbage);
  EXPECT_FALSE(store->unreadable());
  CommandDatabase reread;
  store->load(reread);
  EXPECT_EQ(reread.commandCount(), 1u);
}

// A log-off during start-up (a message box of the settings load delivers it)
// must not replace the file with the empty database the launcher starts with.
TEST_F(DatabaseLifecycleTest, NoRoutineSaveBeforeTheFileHasBeenLoaded) {
  const std::string before = existingFile();
  auto store = lifecycle();
  CommandDatabase empty;
  for (SaveOccasion occasion : {SaveOccasion::afterRun, SaveOccasion::timer, SaveOccasion::shutdown,
                                SaveOccasion::handOff}) {
    EXPECT_FALSE(store->save(empty, occasion)) << static_cast<int>(occasion);
  }
  EXPECT_EQ(fileBytes(store->databasePath()), before);
  store->load(empty);
  EXPECT_EQ(empty.commandCount(), 1u);
  EXPECT_TRUE(store->save(empty, SaveOccasion::shutdown));
}

TEST_F(DatabaseLifecycleTest, AFileHeldByAnotherProgramIsWaitedForAndLoadedLater) {
  const std::string before = existingFile();
  const struct {
    int refused;
    bool loadedAtOnce;
  } cases[] = {{0, true}, {3, true}, {9, true}, {10, false}, {1000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    held = {c.refused, 0};
    pauses = 0;
    auto store = lifecycle();
    CommandDatabase db;
    if (c.loadedAtOnce) {
      store->load(db);
      EXPECT_EQ(db.commandCount(), 1u);
      EXPECT_EQ(pauses, c.refused);
      EXPECT_FALSE(store->loadPending());
      continue;
    }
    try {
      store->load(db);
      ADD_FAILURE() << "loaded a held file";
    } catch (const tansy::Exception& e) {
      EXPECT_EQ(e.detail(), u"ストリームが開けませんでした。");
    }
    EXPECT_EQ(held.opensTried, 10);  // half a second of waiting, no more
    EXPECT_TRUE(store->loadPending());
    EXPECT_FALSE(store->unreadable());
    EXPECT_EQ(db.commandCount(), 0u);
    for (SaveOccasion occasion : {SaveOccasion::afterRun, SaveOccasion::timer,
                                  SaveOccasion::shutdown, SaveOccasion::handOff}) {
      EXPECT_FALSE(store->save(db, occasion)) << static_cast<int>(occasion);
    }
    EXPECT_EQ(fileBytes(store->databasePath()), before);

    // The holder lets go: the next try loads the file, and saves go on.
    held.opensRefused = 0;
    EXPECT_TRUE(store->retryPendingLoad(db));
    EXPECT_EQ(db.commandCount(), 1u);
    EXPECT_FALSE(store->loadPending());
    EXPECT_FALSE(store->retryPendingLoad(db));
    EXPECT_TRUE(store->save(db, SaveOccasion::timer));
  }
}

TEST_F(DatabaseLifecycleTest, NothingIsWrittenWhileTheKeywordManagerRunsOrWithoutAUser) {
  auto store = lifecycle();
  CommandDatabase db;
  store->load(db);
  db.addCommand(command(u"a", u"a.exe"));
  store->save(db, SaveOccasion::handOff);
  store->backUp();
  EXPECT_EQ(fileBytes(store->backupPath()), fileBytes(store->databasePath()));
  const std::string before = fileBytes(store->databasePath());
  store->setKeywordManagerRunning(true);
  db.addCommand(command(u"b", u"b.exe"));
  for (SaveOccasion occasion :
       {SaveOccasion::afterRun, SaveOccasion::timer, SaveOccasion::shutdown}) {
    EXPECT_FALSE(store->save(db, occasion));
  }
  EXPECT_EQ(fileBytes(store->databasePath()), before);

  DatabaseLifecycle nobody{std::u16string()};
  EXPECT_FALSE(nobody.save(db, SaveOccasion::userChange));
  nobody.load(db);
  EXPECT_EQ(db.commandCount(), 2u);
}

}  // namespace
