#include "utility/stream/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "utility/last_error.h"
#include "utility/posix/errno_code.h"
#include "utility/stream/file_mode.h"
#include "utility/text/utf8.h"

namespace tansy {
namespace file_io {

namespace {

// read and write count in ssize_t; larger requests go in pieces.
constexpr std::size_t maxChunk = 0x40000000;

Handle open(const std::u16string& path, int flags) {
  std::string native;
  if (!utf16ToUtf8Name(path, native)) {
    setLastError(error_code::invalidName);
    return invalidHandle;
  }
  int fd;
  do {
    fd = ::open(native.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    setLastErrorFromErrno();
    return invalidHandle;
  }
  // CreateFileW refuses a folder without backup semantics; open(2) reading
  // one succeeds, so refuse it here with the code Windows gives.
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    setLastError(error_code::accessDenied);
    return invalidHandle;
  }
  return fd;
}

}  // namespace

// Share modes have no POSIX counterpart; files are always shared.
Handle openForReading(const std::u16string& path, std::uint32_t shareMode) {
  return open(path, O_RDONLY);
}

Handle openForWriting(const std::u16string& path, std::uint32_t disposition,
                      std::uint32_t shareMode) {
  int flags = O_WRONLY;
  switch (disposition) {
    case file_disposition::createNew:
      flags |= O_CREAT | O_EXCL;
      break;
    case file_disposition::createAlways:
      flags |= O_CREAT | O_TRUNC;
      break;
    case file_disposition::openExisting:
      break;
    case file_disposition::openAlways:
      flags |= O_CREAT;
      break;
    case file_disposition::truncateExisting:
      flags |= O_TRUNC;
      break;
    default:
      setLastError(error_code::invalidParameter);
      return invalidHandle;
  }
  return open(path, flags);
}

bool readOnce(Handle handle, void* buffer, std::size_t n, std::size_t& done) {
  ssize_t got;
  do {
    got = ::read(static_cast<int>(handle), buffer, std::min(n, maxChunk));
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    done = 0;
    setLastErrorFromErrno();
    return false;
  }
  done = static_cast<std::size_t>(got);
  return true;
}

bool writeAll(Handle handle, const void* buffer, std::size_t n) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (n > 0) {
    const ssize_t written = ::write(static_cast<int>(handle), bytes, std::min(n, maxChunk));
    if (written < 0) {
      if (errno == EINTR) continue;
      setLastErrorFromErrno();
      return false;
    }
    if (written == 0) {
      setLastError(error_code::writeFault);
      return false;
    }
    bytes += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

bool flushBuffers(Handle handle) {
  if (fsync(static_cast<int>(handle)) == 0) return true;
  // EINVAL: the descriptor (a pipe, a terminal, /dev/null) keeps nothing to
  // push to a disk.
  if (errno == EINVAL) return true;
  setLastErrorFromErrno();
  return false;
}

bool seekFromCurrent(Handle handle, std::int64_t distance) {
  if (lseek(static_cast<int>(handle), static_cast<off_t>(distance), SEEK_CUR) < 0) {
    setLastErrorFromErrno();
    return false;
  }
  return true;
}

bool seekToEnd(Handle handle) {
  if (lseek(static_cast<int>(handle), 0, SEEK_END) < 0) {
    setLastErrorFromErrno();
    return false;
  }
  return true;
}

bool isDiskFile(Handle handle) {
  struct stat info;
  if (fstat(static_cast<int>(handle), &info) != 0) return false;
  return S_ISREG(info.st_mode) || S_ISBLK(info.st_mode);
}

bool remainingBytes(Handle handle, std::uint64_t& remaining) {
  struct stat info;
  const int fd = static_cast<int>(handle);
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const off_t position = lseek(fd, 0, SEEK_CUR);
  if (position < 0) return false;
  remaining = info.st_size > position ? static_cast<std::uint64_t>(info.st_size - position) : 0;
  return true;
}

bool closeHandle(Handle handle) {
  // Linux releases the descriptor even when close is interrupted; trying
  // again could close another thread's new descriptor.
  if (::close(static_cast<int>(handle)) == 0 || errno == EINTR) return true;
  setLastErrorFromErrno();
  return false;
}

Handle standardInput() { return STDIN_FILENO; }
Handle standardOutput() { return STDOUT_FILENO; }
Handle standardError() { return STDERR_FILENO; }

}  // namespace file_io
}  // namespace tansy
