#include "utility/stream/file_io.h"
#include "utility/win32/wide_text.h"

#include <windows.h>

#include <algorithm>

namespace tansy {
namespace file_io {

namespace {

HANDLE toNative(Handle handle) { return reinterpret_cast<HANDLE>(handle); }
Handle fromNative(HANDLE handle) { return reinterpret_cast<Handle>(handle); }

// ReadFile and WriteFile count in DWORDs; larger requests go in pieces.
constexpr std::size_t maxChunk = 0x40000000;

Handle open(const std::u16string& path, DWORD access, DWORD disposition, DWORD shareMode) {
  // "/" is accepted by CreateFileW as a separator, so the path goes as it is.
  HANDLE handle = CreateFileW(win32::wide(path), access, shareMode, nullptr, disposition,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  return handle == INVALID_HANDLE_VALUE ? invalidHandle : fromNative(handle);
}

}  // namespace

Handle openForReading(const std::u16string& path, std::uint32_t shareMode) {
  return open(path, GENERIC_READ, OPEN_EXISTING, shareMode);
}

Handle openForWriting(const std::u16string& path, std::uint32_t disposition,
                      std::uint32_t shareMode) {
  return open(path, GENERIC_WRITE, disposition, shareMode);
}

bool readOnce(Handle handle, void* buffer, std::size_t n, std::size_t& done) {
  DWORD transferred = 0;
  // A request above maxChunk is cut, so done may be short long before the end of the data: asking
  // for 0x50000000 bytes gives at most 0x40000000.
  const BOOL ok = ReadFile(toNative(handle), buffer, static_cast<DWORD>(std::min(n, maxChunk)),
                           &transferred, nullptr);
  done = transferred;
  if (ok) return true;
  // The writer of a pipe has closed its end: that is the end of the data.
  if (GetLastError() == ERROR_BROKEN_PIPE) {
    done = 0;
    return true;
  }
  return false;
}

bool writeAll(Handle handle, const void* buffer, std::size_t n) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (n > 0) {
    DWORD written = 0;
    if (!WriteFile(toNative(handle), bytes, static_cast<DWORD>(std::min(n, maxChunk)), &written,
                   nullptr)) {
      return false;
    }
    // A success that moved nothing would repeat forever. It counts as a failure, and the code is
    // set by hand because a successful call supplies none.
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    // Advance by what was written, not by what was offered. With n = 0x50000000, a full first pass
    // leaves 0x10000000 for the second.
    bytes += written;
    n -= written;
  }
  return true;
}

bool flushBuffers(Handle handle) { return FlushFileBuffers(toNative(handle)) != FALSE; }

bool seekFromCurrent(Handle handle, std::int64_t distance) {
  LARGE_INTEGER move;
  move.QuadPart = distance;
  return SetFilePointerEx(toNative(handle), move, nullptr, FILE_CURRENT) != FALSE;
}

bool seekToEnd(Handle handle) {
  LARGE_INTEGER move;
  move.QuadPart = 0;
  return SetFilePointerEx(toNative(handle), move, nullptr, FILE_END) != FALSE;
}

bool isDiskFile(Handle handle) { return GetFileType(toNative(handle)) == FILE_TYPE_DISK; }

bool remainingBytes(Handle handle, std::uint64_t& remaining) {
  HANDLE native = toNative(handle);
  LARGE_INTEGER size, position, zero;
  zero.QuadPart = 0;
  // Only a disk file has a size to measure against, so the type is tested first. Moving by zero
  // from the current position leaves it alone and reports it.
  if (GetFileType(native) != FILE_TYPE_DISK || !GetFileSizeEx(native, &size) ||
      !SetFilePointerEx(native, zero, &position, FILE_CURRENT)) {
    return false;
  }
  // The position may lie past the end, where the difference would wrap to a huge unsigned number:
  // size 100 at position 30 leaves 70, at position 120 it leaves 0.
  remaining = size.QuadPart > position.QuadPart
                  ? static_cast<std::uint64_t>(size.QuadPart - position.QuadPart)
                  : 0;
  return true;
}

bool closeHandle(Handle handle) { return CloseHandle(toNative(handle)) != 0; }

Handle standardInput() { return fromNative(GetStdHandle(STD_INPUT_HANDLE)); }
Handle standardOutput() { return fromNative(GetStdHandle(STD_OUTPUT_HANDLE)); }
Handle standardError() { return fromNative(GetStdHandle(STD_ERROR_HANDLE)); }

}  // namespace file_io
}  // namespace tansy
