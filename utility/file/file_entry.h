// File-system entries: one object names one path, answers questions about
// what is there and carries out operations on it. Entries returned by these
// functions belong to the caller.
#ifndef TANSY_UTILITY_FILE_FILE_ENTRY_H
#define TANSY_UTILITY_FILE_FILE_ENTRY_H

#include <cstdint>
#include <memory>
#include <string>

#include "utility/file/file_system_api.h"
#include "utility/file/time_stamp.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

namespace tansy {

class EntryEnumerator;

class FileEntry {
 public:
  virtual ~FileEntry();

  virtual bool exists() const = 0;
  virtual bool isDirectory() const = 0;
  virtual bool isFile() const = 0;
  virtual std::u16string directoryPath() const = 0;
  virtual std::u16string name() const = 0;
  // joinPath(directoryPath(), name()).
  virtual std::u16string fullPath() const;
  virtual std::uint64_t size() const = 0;
  virtual TimeStamp creationTime() const = 0;
  virtual TimeStamp lastWriteTime() const = 0;
  virtual TimeStamp lastAccessTime() const = 0;

  // A new probe of joinPath(directory, name) / of path.
  virtual std::unique_ptr<FileEntry> entryIn(const std::u16string& directory,
                                             const std::u16string& name) const = 0;
  virtual std::unique_ptr<FileEntry> entryFor(const std::u16string& path) const = 0;
  // Null when directoryPath() is empty.
  virtual std::unique_ptr<FileEntry> parent() const;
  // The same path probed again, to see changes.
  virtual std::unique_ptr<FileEntry> refreshed() const;
  virtual std::unique_ptr<FileEntry> child(const std::u16string& name) const;

  // Readers may share the file with readers and writers.
  virtual std::unique_ptr<InputStream> openForRead() const = 0;
  // Creates or truncates the file and holds it unshared.
  virtual std::unique_ptr<OutputStream> openForWrite() const = 0;
  // Lists the folder without "." and "..".
  virtual std::unique_ptr<EntryEnumerator> enumerate() const = 0;

  // Deletes the entry with everything in it; this base removes it alone.
  virtual void deleteTree() const;
  // Deletes a file or an empty folder.
  virtual void remove() const = 0;
  // Moves to the target path; never replaces an existing target.
  virtual void moveTo(const std::u16string& target) const = 0;
  // Renames this file onto the target path in one step, replacing a file
  // there, written through to the disk: the last step of a safe save.
  virtual void replaceFile(const std::u16string& target) const = 0;
  // Copies a file, or a folder with everything in it; never overwrites.
  virtual void copyTo(const std::u16string& target) const = 0;
  // Deletes everything inside the folder; this base runs deleteTree() on
  // every child.
  virtual void deleteContents() const;
  virtual void removeChildren() const;
  virtual void copyChildrenTo(const std::u16string& target) const;
  virtual void createDirectory() const = 0;
  virtual void createEmptyFile() const;

  // Creates the folder and every missing folder above it.
  void createDirectories() const;
};

// The operations that reach the operating system, shared by both kinds of
// real entries.
class SystemEntry : public FileEntry {
 public:
  std::unique_ptr<FileEntry> entryIn(const std::u16string& directory,
                                     const std::u16string& name) const override;
  std::unique_ptr<FileEntry> entryFor(const std::u16string& path) const override;
  std::unique_ptr<InputStream> openForRead() const override;
  std::unique_ptr<OutputStream> openForWrite() const override;
  std::unique_ptr<EntryEnumerator> enumerate() const override;
  // Refuse an empty, relative or root path: the shell would take "\*" of
  // an empty path as the root of the current drive.
  void deleteTree() const override;
  void remove() const override;
  void moveTo(const std::u16string& target) const override;
  void replaceFile(const std::u16string& target) const override;
  void copyTo(const std::u16string& target) const override;
  void deleteContents() const override;
  void createDirectory() const override;

 private:
  // Whether the entry is a link (reparse point) rather than what it points to.
  virtual bool isLink() const = 0;
  void shellDelete(const std::u16string& source) const;
  void removeTree() const;
};

// An entry named by a path, probed once when it is made. A probe that finds
// nothing (missing file, missing folder, invalid name) gives a valid entry
// that does not exist; any other failure throws.
class PathEntry : public SystemEntry {
 public:
  explicit PathEntry(std::u16string path);

  bool exists() const override { return exists_; }
  bool isDirectory() const override;
  bool isFile() const override;
  std::u16string directoryPath() const override;
  std::u16string name() const override;
  std::u16string fullPath() const override { return path_; }
  std::uint64_t size() const override { return info_.size; }
  TimeStamp creationTime() const override { return info_.creationTime; }
  TimeStamp lastWriteTime() const override { return info_.lastWriteTime; }
  TimeStamp lastAccessTime() const override { return info_.lastAccessTime; }

 private:
  bool isLink() const override;

  std::u16string path_;
  bool exists_ = false;
  file_system::EntryInfo info_;
};

// An entry found by enumerating a folder; it exists by construction.
class FoundEntry : public SystemEntry {
 public:
  FoundEntry() = default;
  FoundEntry(std::u16string directory, file_system::FoundData found);

  bool exists() const override { return true; }
  bool isDirectory() const override;
  bool isFile() const override { return !isDirectory(); }
  std::u16string directoryPath() const override { return directory_; }
  std::u16string name() const override { return found_.name; }
  std::uint64_t size() const override { return found_.info.size; }
  TimeStamp creationTime() const override { return found_.info.creationTime; }
  TimeStamp lastWriteTime() const override { return found_.info.lastWriteTime; }
  TimeStamp lastAccessTime() const override { return found_.info.lastAccessTime; }

 private:
  bool isLink() const override;

  std::u16string directory_;
  file_system::FoundData found_;
};

// Walks the entries of one folder, "." and ".." left out.
class EntryEnumerator {
 public:
  explicit EntryEnumerator(std::u16string directory);
  EntryEnumerator(const EntryEnumerator&) = delete;
  EntryEnumerator& operator=(const EntryEnumerator&) = delete;

  // Valid while !atEnd(), until the next call of next().
  const FoundEntry& current() const { return current_; }
  void next();
  bool atEnd() const { return end_; }

 private:
  // Takes the found entry as current, moving on past "." and "..".
  void settle(file_system::FoundData& found);
  // findNext; false with the end flag set at the end of the listing.
  bool advance(file_system::FoundData& found);

  std::u16string directory_;
  file_system::DirectoryScanHandle scan_;
  FoundEntry current_;
  bool end_ = false;
};

// Whether path names a folder. A probe that fails for any reason (an empty
// card-reader or DVD drive answers "not ready") means no here.
bool isFolderPath(const std::u16string& path);

}  // namespace tansy

#endif
