#include "launcher/core/database_lifecycle.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "command_db/database_file_reader.h"
#include "command_db/database_file_writer.h"
#include "utility/file/broken_copy.h"
#include "utility/file/file_replace.h"
#include "utility/file/path.h"
#include "utility/last_error.h"
#include "utility/stream/file_stream.h"

namespace {

// A scanner or an indexer may hold the file for a moment at log-on; the
// save routine waits for such a holder just as long.
constexpr int kHeldFileAttempts = 10;
constexpr std::chrono::milliseconds kHeldFilePause{50};

bool isHeldCode(std::uint32_t code) {
  return code == tansy::error_code::sharingViolation || code == tansy::error_code::lockViolation;
}

void copyStream(tansy::InputStream& in, tansy::OutputStream& out) {
  std::vector<char> buffer(std::size_t{1} << 16);
  for (;;) {
    const std::size_t n = in.read(buffer.data(), buffer.size());
    if (n == 0) break;
    out.write(buffer.data(), n);
  }
}

}  // namespace

DatabaseLifecycle::DatabaseLifecycle(std::u16string folder, EntryMaker makeEntry,
                                     FolderMaker makeFolder, Clock clock, Pause pause)
    : folder_(std::move(folder)),
      makeEntry_(std::move(makeEntry)),
      makeFolder_(std::move(makeFolder)),
      clock_(std::move(clock)),
      pause_(std::move(pause)) {
  if (!makeEntry_) {
    makeEntry_ = [](const std::u16string& path) {
      return std::make_unique<tansy::PathEntry>(path);
    };
  }
  if (!makeFolder_) {
    makeFolder_ = [this](const std::u16string& path) { entry(path)->createDirectories(); };
  }
  if (!clock_) clock_ = [] { return tansy::currentTimeStamp(); };
  if (!pause_) pause_ = [] { std::this_thread::sleep_for(kHeldFilePause); };
}

std::u16string DatabaseLifecycle::databasePath() const {
  return hasFolder() ? tansy::joinPath(folder_, kFileName) : std::u16string();
}

std::u16string DatabaseLifecycle::backupPath() const {
  return hasFolder() ? databasePath() + std::u16string(kBackupSuffix) : std::u16string();
}

std::unique_ptr<tansy::FileEntry> DatabaseLifecycle::entry(const std::u16string& path) const {
  return makeEntry_(path);
}

void DatabaseLifecycle::load(CommandDatabase& db) {
  loadRun_ = true;
  loadPending_ = false;
  if (!hasFolder()) return;
  try {
    const auto file = entry(databasePath());
    if (!file->isFile()) {
      // Nothing to protect any more.
      unreadable_ = false;
      return;
    }
    const auto in = openHeldFile(*file);
    readDatabaseFile(*in, db);
    unreadable_ = false;
  } catch (const tansy::StreamOpenError& e) {
    db.clear();
    if (isHeldCode(e.errorCode())) {
      loadPending_ = true;
    } else {
      unreadable_ = true;
    }
    throw;
  } catch (...) {
    db.clear();
    unreadable_ = true;
    throw;
  }
}

bool DatabaseLifecycle::retryPendingLoad(CommandDatabase& db) {
  if (!loadPending_) return false;
  load(db);
  return true;
}

std::unique_ptr<tansy::InputStream> DatabaseLifecycle::openHeldFile(
    const tansy::FileEntry& file) const {
  for (int attempt = 1;; ++attempt) {
    try {
      return file.openForRead();
    } catch (const tansy::StreamOpenError& e) {
      if (!isHeldCode(e.errorCode()) || attempt == kHeldFileAttempts) throw;
    }
    pause_();
  }
}

bool DatabaseLifecycle::mayWrite(SaveOccasion occasion) const {
  if (!hasFolder() || keywordManagerRunning_) return false;
  // A deliberate save before any load (a new database) is the caller's
  // choice; routine ones must not replace a file nobody has read.
  if (!loadRun_) return occasion == SaveOccasion::userChange;
  if (loadPending_) return false;
  if (!unreadable_) return true;
  return occasion == SaveOccasion::userChange || occasion == SaveOccasion::handOff;
}

bool DatabaseLifecycle::save(CommandDatabase& db, SaveOccasion occasion) {
  if (!mayWrite(occasion)) return false;
  makeFolder_(folder_);
  if (unreadable_) keepBrokenCopy();
  // Straight into the file: the database of a million commands is tens of
  // megabytes, which a copy in memory would add to the launcher's own.
  tansy::replaceFileContent(*entry(databasePath()),
                            [&](tansy::OutputStream& out) { writeDatabaseFile(db, out); });
  // The unreadable content lives on in the copy; the file is ours again.
  unreadable_ = false;
  return true;
}

void DatabaseLifecycle::keepBrokenCopy() {
  const auto file = entry(databasePath());
  if (!file->isFile()) return;
  brokenCopy_ = tansy::copyAsBroken(*file, clock_());
}

void DatabaseLifecycle::backUp() {
  if (!hasFolder()) return;
  const auto file = entry(databasePath());
  if (!file->isFile()) return;
  const auto in = file->openForRead();
  tansy::replaceFileContent(*entry(backupPath()),
                            [&](tansy::OutputStream& out) { copyStream(*in, out); });
}
