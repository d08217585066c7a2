// Where the listing worker reads folders from: the file system, or in the
// tests a tree in memory that counts what it was asked for.
#ifndef RUVO_LAUNCHER_CORE_EXPLORER_FOLDER_SOURCE_H
#define RUVO_LAUNCHER_CORE_EXPLORER_FOLDER_SOURCE_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class FolderEntrySink {
 public:
  virtual ~FolderEntrySink() = default;
  // May throw std::bad_alloc.
  virtual void add(std::u16string_view name, std::uint32_t attributes) = 0;
};

class FolderSource {
 public:
  virtual ~FolderSource() = default;
  // Lists folder + "/*" ("/"-separated; a drive is "C:" without separator),
  // handing every name the system returns to the sink, "." and ".."
  // included where the system has them. False when the listing cannot
  // start or breaks off before its end (the names handed over so far are
  // then no complete listing). Called on the worker's thread only; may block for as long as the
  // system does.
  virtual bool list(const std::u16string& folder, FolderEntrySink& sink) = 0;
};

// The file system through tansy::file_system::findFirst / findNext.
std::shared_ptr<FolderSource> systemFolderSource();

#endif
