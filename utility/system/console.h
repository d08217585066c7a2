// What a console program needs of the system beyond its standard streams:
// whether a person reads a handle on a terminal, text written the way a
// terminal shows it, writes to a closed pipe that fail instead of ending the
// process, and paths typed relative to the current folder. One function per
// system call, implemented once for Win32 and once for POSIX.
#ifndef TANSY_UTILITY_SYSTEM_CONSOLE_H
#define TANSY_UTILITY_SYSTEM_CONSOLE_H

#include <string>
#include <string_view>

#include "utility/stream/file_io.h"

namespace tansy {
namespace console {

// A console on Windows (GetConsoleMode succeeds), a terminal device on POSIX
// (isatty). Pipes, files and other devices are not terminals.
bool isTerminal(file_io::Handle handle);

// Writes text to a terminal handle: WriteConsoleW on Windows, so that the
// text shows whatever code page the console uses; its UTF-8 form on POSIX.
// False when a write failed, with the thread's last error set.
bool writeToTerminal(file_io::Handle handle, std::u16string_view text);

// From here on a write to a pipe whose reader has gone fails with an error
// (the streams throw) instead of ending the process: POSIX ignores SIGPIPE;
// Windows reports a broken pipe as an error already. Called once at program
// start, before any thread exists.
void failWritesToClosedPipes();

// A path as typed on a command line, made absolute against the current
// folder (GetFullPathNameW on Windows; getcwd on POSIX, for a path that does
// not start with "/"). Nothing is probed. Failure throws tansy::WinApiError
// "現在のフォルダが取得できませんでした。".
std::u16string absolutePath(const std::u16string& path);

}  // namespace console
}  // namespace tansy

#endif
