// The operating system's file calls behind FileEntry, one function per call,
// each implemented once for Win32 and once for POSIX. Paths are "/"-separated
// UTF-16. A function that returns false has set the thread's last error
// (tansy::lastError()) to the Win32 code of the failure; the POSIX side maps
// errno so that both builds report the same codes.
#ifndef TANSY_UTILITY_FILE_FILE_SYSTEM_API_H
#define TANSY_UTILITY_FILE_FILE_SYSTEM_API_H

#include <cstdint>
#include <memory>
#include <string>

#include "utility/file/time_stamp.h"

namespace tansy {
namespace file_system {

constexpr std::uint32_t directoryAttribute = 0x10;  // FILE_ATTRIBUTE_DIRECTORY
constexpr std::uint32_t normalAttribute = 0x80;     // FILE_ATTRIBUTE_NORMAL
// A link (symbolic link or junction) as a listing reports it.
constexpr std::uint32_t reparsePointAttribute = 0x400;  // FILE_ATTRIBUTE_REPARSE_POINT

struct EntryInfo {
  std::uint32_t attributes = normalAttribute;
  std::uint64_t size = 0;
  TimeStamp creationTime = 0;
  TimeStamp lastWriteTime = 0;
  TimeStamp lastAccessTime = 0;
};

struct FoundData {
  std::u16string name;
  EntryInfo info;
};

// Opens the file or folder without access rights and reads its information.
bool probe(const std::u16string& path, EntryInfo& info);

// A running listing of one folder; closed by its deleter.
class DirectoryScan;
struct DirectoryScanCloser {
  void operator()(DirectoryScan* scan) const;
};
using DirectoryScanHandle = std::unique_ptr<DirectoryScan, DirectoryScanCloser>;

// Lists folder + "/*" and fills the first entry ("." and ".." included).
// Null on failure; error 18 (no more files) when there is nothing at all.
DirectoryScanHandle findFirst(const std::u16string& folder, FoundData& found);
// False with error 18 at the end of the listing.
bool findNext(DirectoryScan& scan, FoundData& found);

bool removeDirectory(const std::u16string& path);  // an empty folder only
bool deleteFile(const std::u16string& path);
// Fails when the target exists; files also move between volumes.
bool moveEntry(const std::u16string& from, const std::u16string& to);
// Renames a file onto `to` in one step, replacing a file there, and returns
// only when the rename has reached the disk. A read-only file there (on
// POSIX: one without any write permission) is not replaced: error 5.
bool replaceFile(const std::u16string& from, const std::u16string& to);
// Fails with error 80 when the target exists.
bool copyFile(const std::u16string& from, const std::u16string& to);
bool createDirectory(const std::u16string& path);

// Permanent recursive delete through the shell, without any dialog. The
// source is "\"-separated, as the shell takes it: a path, or a folder path +
// "\*" for everything inside the folder. Returns the shell's result, 0 on
// success.
int shellDelete(const std::u16string& source);
// Whether a recursive delete may start at the path: absolute and below a
// root in this system's sense of both.
bool isDeletablePath(const std::u16string& path);

// This process's id: temporary files carry it, so that two programs saving
// the same file never write the same temporary one.
std::uint32_t currentProcessId();

// Whether a process with this id runs now. True also when the system does
// not say (a process of another user that may not be asked): a temporary
// file is removed only when its process is known to be gone.
bool processRuns(std::uint32_t id);

}  // namespace file_system
}  // namespace tansy

#endif
