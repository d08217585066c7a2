#include "launcher/core/database_lifecycle.h"

#include <string>
#include <utility>

#include "command_db/database_file_reader.h"
#include "command_db/database_file_writer.h"
#include "utility/file/file_replace.h"
#include "utility/file/path.h"
#include "utility/stream/memory_stream.h"

namespace {

std::u16string twoDigits(std::int32_t value) {
  std::u16string text;
  text += static_cast<char16_t>(u'0' + (value / 10) % 10);
  text += static_cast<char16_t>(u'0' + value % 10);
  return text;
}

std::string readWhole(tansy::InputStream& in) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const std::size_t n = in.read(buffer, sizeof(buffer));
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  return bytes;
}

}  // namespace

std::u16string brokenCopyName(std::u16string_view path, const tansy::DateTime& time) {
  std::u16string name(path);
  name += DatabaseLifecycle::kBrokenSuffix;
  const std::int32_t year = time.year;
  name += twoDigits(year / 100);
  name += twoDigits(year % 100);
  name += twoDigits(time.month);
  name += twoDigits(time.day);
  name += u'-';
  name += twoDigits(time.hour);
  name += twoDigits(time.minute);
  name += twoDigits(time.second);
  return name;
}

DatabaseLifecycle::DatabaseLifecycle(std::u16string folder, EntryMaker makeEntry,
                                     FolderMaker makeFolder, Clock clock)
    : folder_(std::move(folder)),
      makeEntry_(std::move(makeEntry)),
      makeFolder_(std::move(makeFolder)),
      clock_(std::move(clock)) {
  if (!makeEntry_) {
    makeEntry_ = [](const std::u16string& path) { return std::make_unique<tansy::PathEntry>(path); };
  }
  if (!makeFolder_) {
    makeFolder_ = [this](const std::u16string& path) { entry(path)->createDirectories(); };
  }
  if (!clock_) clock_ = [] { return tansy::currentTimeStamp(); };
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
  if (!hasFolder()) return;
  try {
    const auto file = entry(databasePath());
    if (!file->isFile()) {
      // Nothing to protect any more.
      unreadable_ = false;
      return;
    }
    const auto in = file->openForRead();
    readDatabaseFile(*in, db);
    unreadable_ = false;
  } catch (...) {
    db.clear();
    unreadable_ = true;
    throw;
  }
}

bool DatabaseLifecycle::mayWrite(SaveOccasion occasion) const {
  if (!hasFolder() || keywordManagerRunning_) return false;
  if (!unreadable_) return true;
  return occasion == SaveOccasion::userChange || occasion == SaveOccasion::handOff;
}

bool DatabaseLifecycle::save(CommandDatabase& db, SaveOccasion occasion) {
  if (!mayWrite(occasion)) return false;
  makeFolder_(folder_);
  if (unreadable_) keepBrokenCopy();
  tansy::MemoryOutputStream bytes;
  writeDatabaseFile(db, bytes);
  tansy::replaceFileContent(*entry(databasePath()), bytes.bytes());
  // The unreadable content lives on in the copy; the file is ours again.
  unreadable_ = false;
  return true;
}

void DatabaseLifecycle::keepBrokenCopy() {
  const auto file = entry(databasePath());
  if (!file->isFile()) return;
  const std::u16string copy = brokenCopyName(databasePath(), tansy::toDateTime(clock_()));
  file->copyTo(copy);
  brokenCopy_ = copy;
}

void DatabaseLifecycle::backUp() {
  if (!hasFolder()) return;
  const auto file = entry(databasePath());
  if (!file->isFile()) return;
  std::string bytes;
  {
    const auto in = file->openForRead();
    bytes = readWhole(*in);
  }
  tansy::replaceFileContent(*entry(backupPath()), bytes);
}
