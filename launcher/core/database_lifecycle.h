// Where the launcher keeps its command database and when it may write it.
//
// The launcher's memory is authoritative between loads, but some states make
// a write wrong: before the file has been loaded at all (a log-off during
// start-up must not replace it with an empty database), a file that failed
// to load (the memory is then empty, and writing it would destroy the
// user's commands), a file another program held while it was to be loaded
// (it is loaded again later), and a running keyword manager (which owns the
// file until it ends). Routine saves are skipped in all of them; a save the
// user asked for by changing the database keeps a copy of an unreadable
// file first.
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

  // The file system seam: an entry for a path (a PathEntry unless a test
  // hands in its own) and the creation of the user's folder.
  using EntryMaker = std::function<std::unique_ptr<tansy::FileEntry>(const std::u16string&)>;
  using FolderMaker = std::function<void(const std::u16string&)>;
  using Clock = std::function<tansy::TimeStamp()>;
  using Pause = std::function<void()>;

  // folder: the user data folder; empty when it could not be determined,
  // and then nothing is ever read or written.
  explicit DatabaseLifecycle(std::u16string folder, EntryMaker makeEntry = {},
                             FolderMaker makeFolder = {}, Clock clock = {}, Pause pause = {});
  DatabaseLifecycle(const DatabaseLifecycle&) = delete;
  DatabaseLifecycle& operator=(const DatabaseLifecycle&) = delete;

  bool hasFolder() const { return !folder_.empty(); }
  const std::u16string& folder() const { return folder_; }
  std::u16string databasePath() const;
  std::u16string backupPath() const;

  // Reads the file into db. No file: db stays as it is. A file that another
  // program holds unshared (an indexer or scanner at log-on) is waited for
  // a moment; if it stays held, db is left empty, the load is marked
  // pending (see retryPendingLoad) and the open error is thrown. Any other
  // failure leaves db empty, marks the file unreadable and throws.
  void load(CommandDatabase& db);
  // When the last load found the file held: loads it again (as load()).
  // Otherwise does nothing. True when db was loaded now.
  bool retryPendingLoad(CommandDatabase& db);
  bool loadPending() const { return loadPending_; }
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
  std::unique_ptr<tansy::InputStream> openHeldFile(const tansy::FileEntry& file) const;
  void keepBrokenCopy();
  std::unique_ptr<tansy::FileEntry> entry(const std::u16string& path) const;

  std::u16string folder_;
  EntryMaker makeEntry_;
  FolderMaker makeFolder_;
  Clock clock_;
  Pause pause_;
  bool loadRun_ = false;
  bool loadPending_ = false;
  bool unreadable_ = false;
  bool keywordManagerRunning_ = false;
  std::u16string brokenCopy_;
};

#endif
