// The file calls of FileEntry on POSIX, answering as the Win32 calls do:
// Win32 error codes, attribute 0x10 for folders, 64-bit sizes, UTC stamps.
// POSIX keeps no creation time; the status change time stands in for it.
#include "utility/file/file_system_api.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>

#include "utility/file/path.h"
#include "utility/last_error.h"
#include "utility/posix/errno_code.h"
#include "utility/text/utf8.h"

namespace tansy {
namespace file_system {

namespace {

constexpr std::uint32_t notSameDevice = 17;  // ERROR_NOT_SAME_DEVICE

// A NUL inside the name cannot reach the system and makes the name
// invalid, as Windows calls it.
bool toNative(const std::u16string& text, std::string& out) {
  if (utf16ToUtf8Name(text, out)) return true;
  setLastError(error_code::invalidName);
  return false;
}

std::u16string fromNative(const char* text) { return utf8ToUtf16(text); }

bool failWith(std::uint32_t code) {
  setLastError(code);
  return false;
}

bool failFromErrno() {
  setLastErrorFromErrno();
  return false;
}

void fillInfo(const struct stat& status, bool link, EntryInfo& info) {
  info.attributes = S_ISDIR(status.st_mode) ? directoryAttribute : normalAttribute;
  if (link) info.attributes |= reparsePointAttribute;
  info.size = S_ISDIR(status.st_mode) ? 0 : static_cast<std::uint64_t>(status.st_size);
  info.creationTime = timeStampFromUnixSeconds(status.st_ctim.tv_sec);
  info.lastWriteTime = timeStampFromUnixSeconds(status.st_mtim.tv_sec);
  info.lastAccessTime = timeStampFromUnixSeconds(status.st_atim.tv_sec);
}

// A found entry describes a symbolic link by its target, marked as a
// reparse point as Windows marks its links, so that recursive deletes stop
// there; a dangling link describes itself.
bool describeFound(int folder, const char* name, EntryInfo& info) {
  struct stat own;
  if (fstatat(folder, name, &own, AT_SYMLINK_NOFOLLOW) != 0) return failFromErrno();
  const bool link = S_ISLNK(own.st_mode);
  struct stat target;
  fillInfo(link && fstatat(folder, name, &target, 0) == 0 ? target : own, link, info);
  return true;
}

// Deletes a path and, for a folder that is no link, everything in it.
int deleteRecursively(const std::string& path);

int deleteFolderContents(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return static_cast<int>(win32CodeFromErrno(errno));
  int result = 0;
  while (result == 0) {
    errno = 0;
    const dirent* item = readdir(dir);
    if (item == nullptr) {
      if (errno != 0) result = static_cast<int>(win32CodeFromErrno(errno));
      break;
    }
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    result = deleteRecursively(folder + "/" + name);
  }
  closedir(dir);
  return result;
}

int deleteRecursively(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return static_cast<int>(win32CodeFromErrno(errno));
  if (S_ISDIR(status.st_mode)) {
    if (const int result = deleteFolderContents(path)) return result;
    if (rmdir(path.c_str()) != 0) return static_cast<int>(win32CodeFromErrno(errno));
    return 0;
  }
  if (unlink(path.c_str()) != 0) return static_cast<int>(win32CodeFromErrno(errno));
  return 0;
}

bool copyOpenFile(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(to, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += put;
    }
  }
}

}  // namespace

class DirectoryScan {
 public:
  explicit DirectoryScan(DIR* dir) : dir(dir) {}
  DIR* dir;
};

void DirectoryScanCloser::operator()(DirectoryScan* scan) const {
  closedir(scan->dir);
  delete scan;
}

bool probe(const std::u16string& path, EntryInfo& info) {
  std::string native;
  if (!toNative(path, native)) return false;
  struct stat status;
  if (stat(native.c_str(), &status) != 0) return failFromErrno();
  fillInfo(status, false, info);
  return true;
}

bool findNext(DirectoryScan& scan, FoundData& found) {
  for (;;) {
    errno = 0;
    const dirent* item = readdir(scan.dir);
    if (item == nullptr) return errno == 0 ? failWith(error_code::noMoreFiles) : failFromErrno();
    // An entry removed since the listing began is passed over.
    if (!describeFound(dirfd(scan.dir), item->d_name, found.info)) {
      if (lastError() == error_code::fileNotFound) continue;
      return false;
    }
    found.name = fromNative(item->d_name);
    return true;
  }
}

DirectoryScanHandle findFirst(const std::u16string& folder, FoundData& found) {
  std::string native;
  if (!toNative(folder, native)) return nullptr;
  DIR* dir = opendir(native.empty() ? "/" : native.c_str());
  if (dir == nullptr) {
    // FindFirstFileW says "path not found" for a missing folder.
    setLastError(errno == ENOENT ? error_code::pathNotFound : win32CodeFromErrno(errno));
    return nullptr;
  }
  DirectoryScanHandle scan(new DirectoryScan(dir));
  if (!findNext(*scan, found)) return nullptr;
  return scan;
}

bool removeDirectory(const std::u16string& path) {
  std::string native;
  if (!toNative(path, native)) return false;
  struct stat status;
  // RemoveDirectoryW removes a link to a folder, not the folder.
  if (lstat(native.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    return unlink(native.c_str()) == 0 || failFromErrno();
  }
  if (rmdir(native.c_str()) == 0) return true;
  if (errno == EEXIST) return failWith(error_code::dirNotEmpty);
  if (errno == ENOTDIR) return failWith(error_code::directory);
  return failFromErrno();
}

bool deleteFile(const std::u16string& path) {
  std::string native;
  if (!toNative(path, native)) return false;
  return unlink(native.c_str()) == 0 || failFromErrno();
}

bool copyFile(const std::u16string& from, const std::u16string& to) {
  std::string source;
  std::string target;
  if (!toNative(from, source) || !toNative(to, target)) return false;
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return failFromErrno();
  struct stat status;
  if (fstat(in, &status) != 0 || S_ISDIR(status.st_mode)) {
    const std::uint32_t code =
        S_ISDIR(status.st_mode) ? error_code::accessDenied : win32CodeFromErrno(errno);
    close(in);
    return failWith(code);
  }
  // O_EXCL: an existing target is never overwritten (error 80).
  const int out =
      open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777);
  if (out < 0) {
    const int error = errno;
    close(in);
    return failWith(win32CodeFromErrno(error));
  }
  bool copied = copyOpenFile(in, out);
  // The copy keeps the source's times, as CopyFileW keeps the write time.
  const struct timespec times[2] = {status.st_atim, status.st_mtim};
  if (copied) copied = futimens(out, times) == 0;
  const int error = errno;
  close(in);
  if (close(out) != 0 && copied) return failFromErrno();
  if (!copied) {
    unlink(target.c_str());
    return failWith(win32CodeFromErrno(error));
  }
  return true;
}

bool moveEntry(const std::u16string& from, const std::u16string& to) {
  std::string source;
  std::string target;
  if (!toNative(from, source) || !toNative(to, target)) return false;
  // MoveFileW never replaces an existing target.
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno == EINVAL || errno == ENOSYS) {
    // The file system has no no-replace rename.
    struct stat status;
    if (lstat(target.c_str(), &status) == 0) return failWith(error_code::alreadyExists);
    if (std::rename(source.c_str(), target.c_str()) == 0) return true;
  }
  if (errno == EEXIST || errno == ENOTEMPTY) return failWith(error_code::alreadyExists);
  if (errno != EXDEV) return failFromErrno();
  // Files move between volumes by copy and delete, as MoveFileW moves them;
  // folders do not.
  struct stat status;
  if (lstat(source.c_str(), &status) != 0) return failFromErrno();
  if (S_ISDIR(status.st_mode)) return failWith(notSameDevice);
  if (!copyFile(from, to)) return false;
  return unlink(source.c_str()) == 0 || failFromErrno();
}

bool replaceFile(const std::u16string& from, const std::u16string& to) {
  std::string source;
  std::string target;
  if (!toNative(from, source) || !toNative(to, target)) return false;
  struct stat status;
  if (lstat(source.c_str(), &status) != 0) return failFromErrno();
  if (S_ISDIR(status.st_mode)) return failWith(error_code::accessDenied);
  // Windows refuses to replace a read-only file; rename asks only for the
  // folder's permission and would replace it, also one that the user made
  // read-only to keep it. A file without any write permission is what
  // read-only is here.
  struct stat existing;
  if (lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return failWith(error_code::accessDenied);
  }
  if (std::rename(source.c_str(), target.c_str()) != 0) {
    if (errno == EISDIR) return failWith(error_code::accessDenied);
    return failFromErrno();
  }
  // The rename is durable once the folder that holds the name is on disk.
  const std::string::size_type slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : target.substr(0, slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
  return true;
}

bool createDirectory(const std::u16string& path) {
  std::string native;
  if (!toNative(path, native)) return false;
  if (mkdir(native.c_str(), 0777) == 0) return true;
  if (errno == EEXIST) return failWith(error_code::alreadyExists);
  if (errno == ENOENT) return failWith(error_code::pathNotFound);
  return failFromErrno();
}

int shellDelete(const std::u16string& source) {
  std::string native;
  if (!toNative(normalizePath(source), native) || native.empty())
    return static_cast<int>(error_code::invalidName);
  // "folder\*" names everything inside the folder.
  if (native.size() >= 2 && native.compare(native.size() - 2, 2, "/*") == 0) {
    const std::string folder = native.substr(0, native.size() - 2);
    return deleteFolderContents(folder.empty() ? "/" : folder);
  }
  return deleteRecursively(native);
}

bool isDeletablePath(const std::u16string& path) { return isDeletablePosixPath(path); }

std::uint32_t currentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

bool processRuns(std::uint32_t id) {
  // kill reads 0 and negative ids as process groups, so they are not asked:
  // 0 is the system's own, and no process has an id beyond pid_t.
  if (id == 0) return true;
  if (id > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max())) return false;
  // Signal 0 only asks: ESRCH means there is no such process, EPERM one
  // that belongs to another user.
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

}  // namespace file_system
}  // namespace tansy
