// The operating system's calls behind the file and standard streams, one
// function per call, implemented once for Win32 and once for POSIX. Paths are
// "/"-separated UTF-16. A function that fails returns false (or
// file_io::invalidHandle) with the thread's last error (tansy::lastError())
// set to the Win32 code of the failure.
#ifndef TANSY_UTILITY_STREAM_FILE_IO_H
#define TANSY_UTILITY_STREAM_FILE_IO_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace tansy {
namespace file_io {

// A HANDLE on Windows, a file descriptor on POSIX.
using Handle = std::intptr_t;
constexpr Handle invalidHandle = -1;

// GENERIC_READ, OPEN_EXISTING, sequential scan. Share mode: file_share.
Handle openForReading(const std::u16string& path, std::uint32_t shareMode);
// GENERIC_WRITE with the given file_disposition, sequential scan.
Handle openForWriting(const std::u16string& path, std::uint32_t disposition,
                      std::uint32_t shareMode);

// One read call: done = bytes transferred (0 at the end of the data). A
// failing call may still have transferred bytes.
bool readOnce(Handle handle, void* buffer, std::size_t n, std::size_t& done);
// Writes all n bytes.
bool writeAll(Handle handle, const void* buffer, std::size_t n);
bool flushBuffers(Handle handle);
bool seekFromCurrent(Handle handle, std::int64_t distance);
bool seekToEnd(Handle handle);
// True for a file on a disk (seekable); false for pipes, consoles, devices.
bool isDiskFile(Handle handle);
// For a disk file, the bytes from the current position to the end (0 when
// the position lies past it); false for anything else.
bool remainingBytes(Handle handle, std::uint64_t& remaining);
// False when the system reports an error closing it (a file on a network
// share may report a failed write only then); the handle is gone either way.
bool closeHandle(Handle handle);

// The process's standard handles; owned by the process, never closed.
Handle standardInput();
Handle standardOutput();
Handle standardError();

}  // namespace file_io
}  // namespace tansy

#endif
