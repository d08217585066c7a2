// Path texts: UTF-16 with "/" as separator, the form the system keeps paths
// in. Backslashes appear only where a path goes to the shell or to another
// program.
#ifndef TANSY_UTILITY_FILE_PATH_H
#define TANSY_UTILITY_FILE_PATH_H

#include <optional>
#include <string>
#include <string_view>

namespace tansy {

// Every "\" becomes "/"; then one trailing "/" is dropped.
std::u16string normalizePath(std::u16string_view text);
// The text before the last "/"; empty when there is none or when the only
// "/" is the first character.
std::u16string directoryPart(std::u16string_view text);
// The text after the last "/", or all of it.
std::u16string namePart(std::u16string_view text);
// first + "/" + second, or empty when both are empty.
std::u16string joinPath(std::u16string_view first, std::u16string_view second);

// The drive letter of "X:..." (an ASCII letter, then ":"); none otherwise.
std::optional<char16_t> driveLetterOf(std::u16string_view path);
// Two leading separators, either kind: "\\server\..." or "//server/...".
bool isNetworkPath(std::u16string_view path);

// Every "/" becomes "\", for the shell and for other programs.
std::u16string backslashPath(std::u16string_view text);

// Whether a recursive delete may start at the path: it must be absolute and
// name something below a root. POSIX: starts with "/" and is not "/" itself.
// Windows: "X:/..." below the drive root, or "//server/share/..." below the
// share. Either separator is accepted.
bool isDeletablePosixPath(std::u16string_view path);
bool isDeletableWindowsPath(std::u16string_view path);

}  // namespace tansy

#endif
