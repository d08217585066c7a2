// Where the launcher keeps its command database and when it may write it.
//
// The launcher's memory is authoritative between loads, but two states make
// a write wrong: a file that failed to load (the memory is then empty, and
// writing it would destroy the user's commands), and a running keyword
// manager (which owns the file until it ends). Routine saves are skipped in
// both; a save the user asked for by changing the database keeps a copy of
// the unreadable file first.
#ifndef RUVO_LAUNCHER_CORE_DATABASE_LIFECYCLE_H
#define RUVO_LAUNCHER_CORE_DATABASE_LIFECYCLE_H

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "command_db/command_database.h"
#include "utility/file/file_entry.h"
#include "utility/file/time_stamp.h"

enum class SaveOccasion {
  afterRun,    // a successful keyboard run with autosave after runs
  timer,       // the autosave timer
  shutdown,    // the launcher ends
  userChange,  // a command was added
  handOff,     // just before the keyword manager starts
};

class DatabaseLifecycle {
 public:
  static constexpr std::u16string_view kFileName = u"DB.ruvo_bin_10";
  static constexpr std::u16string_view kBackupSuffix = u".bak";
  static constexpr std::u16string_view kBrokenSuffix = u".broken-";

  // The file system seam: an entry for a path (a PathEntry unless a test
  // hands in its own) and the creation of the user's folder.
  using EntryMaker = std::function<std::unique_ptr<tansy::FileEntry>(const std::u16string&)>;
  using FolderMaker = std::function<void(const std::u16string&)>;
  using Clock = std::function<tansy::TimeStamp()>;

  // folder: the user data folder; empty when it could not be determined,
  // and then nothing is ever read or written.
  explicit DatabaseLifecycle(std::u16string folder, EntryMaker makeEntry = {},
                             FolderMaker makeFolder = {}, Clock clock = {});
  DatabaseLifecycle(const DatabaseLifecycle&) = delete;
  DatabaseLifecycle& operator=(const DatabaseLifecycle&) = delete;

  bool hasFolder() const { return !folder_.empty(); }
  const std::u16string& folder() const { return folder_; }
  std::u16string databasePath() const;
  std::u16string backupPath() const;

  // Reads the file into db. No file: db stays as it is. A failure leaves db
  // empty, marks the file unreadable and throws.
  void load(CommandDatabase& db);
  // Writes db (merging its pending history) unless the occasion must not
  // write now; true when the file was written. Throws on failure; the file
  // then holds its old content and db keeps everything.
  bool save(CommandDatabase& db, SaveOccasion occasion);
  // One backup generation of the file, taken before the keyword manager may
  // change it. Nothing when there is no file.
  void backUp();

  void setKeywordManagerRunning(bool running) { keywordManagerRunning_ = running; }
  bool keywordManagerRunning() const { return keywordManagerRunning_; }
  bool unreadable() const { return unreadable_; }
  // The copy a forced save made of the unreadable file; empty if none.
  const std::u16string& brokenCopy() const { return brokenCopy_; }

 private:
  bool mayWrite(SaveOccasion occasion) const;
  void keepBrokenCopy();
  std::unique_ptr<tansy::FileEntry> entry(const std::u16string& path) const;

  std::u16string folder_;
  EntryMaker makeEntry_;
  FolderMaker makeFolder_;
  Clock clock_;
  bool unreadable_ = false;
  bool keywordManagerRunning_ = false;
  std::u16string brokenCopy_;
};

// The name of the copy of an unreadable file: the stamp's local date and
// time as "YYYYMMDD-HHMMSS" after the suffix.
std::u16string brokenCopyName(std::u16string_view path, const tansy::DateTime& localTime);

#endif
