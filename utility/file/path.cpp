/*
 * Splits, joins and converts path texts without touching the file system, and decides by spelling
 * alone where a recursive delete may start. directoryPart() and namePart() see only "/", so text
 * with backslashes has to go through normalizePath() first; the root checks take either separator.
 */
#include "utility/file/path.h"

#include <algorithm>

namespace tansy {

std::u16string normalizePath(std::u16string_view text) {
  std::u16string result(text);
  // Backslashes are converted first so that a trailing one is dropped too: "C:\a\" becomes "C:/a".
  // A lone "/" becomes empty.
  std::replace(result.begin(), result.end(), u'\\', u'/');
  if (!result.empty() && result.back() == u'/') result.pop_back();
  return result;
}

std::u16string directoryPart(std::u16string_view text) {
  const std::size_t slash = text.rfind(u'/');
  if (slash == std::u16string_view::npos) return std::u16string();
  return std::u16string(text.substr(0, slash));
}

std::u16string namePart(std::u16string_view text) {
  const std::size_t slash = text.rfind(u'/');
  if (slash == std::u16string_view::npos) return std::u16string(text);
  return std::u16string(text.substr(slash + 1));
}

// An empty first part still gets the separator, so the parts "" and "x" of "/x" join back to "/x".
std::u16string joinPath(std::u16string_view first, std::u16string_view second) {
  if (first.empty() && second.empty()) return std::u16string();
  std::u16string result(first);
  result += u'/';
  result += second;
  return result;
}

std::u16string backslashPath(std::u16string_view text) {
  std::u16string result(text);
  std::replace(result.begin(), result.end(), u'/', u'\\');
  return result;
}

namespace {

bool isSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// Whether anything but separators follows position `from`.
bool hasNameAfter(std::u16string_view path, std::size_t from) {
  for (std::size_t i = from; i < path.size(); ++i) {
    if (!isSeparator(path[i])) return true;
  }
  return false;
}

bool isAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace

std::optional<char16_t> driveLetterOf(std::u16string_view path) {
  if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == u':') return path[0];
  return std::nullopt;
}

bool isNetworkPath(std::u16string_view path) {
  return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

bool isDeletablePosixPath(std::u16string_view path) {
  return !path.empty() && isSeparator(path[0]) && hasNameAfter(path, 1);
}

bool isDeletableWindowsPath(std::u16string_view path) {
  // "X:/name": "X:" alone is drive-relative, "X:/" the drive root.
  if (path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == u':' && isSeparator(path[2])) {
    return hasNameAfter(path, 3);
  }
  // "//server/share/name": the share itself counts as a root.
  if (isNetworkPath(path)) {
    std::size_t pos = 2;
    // Steps over server and share. In "//server/share/x" pos goes from 2 to 9 to 15, where "x" is
    // found; "//server/share" ends inside the second part and is refused, as is the empty server
    // in "///x".
    for (int part = 0; part < 2; ++part) {
      const std::size_t start = pos;
      while (pos < path.size() && !isSeparator(path[pos])) ++pos;
      if (pos == start || pos == path.size()) return false;
      ++pos;
    }
    return hasNameAfter(path, pos);
  }
  return false;
}

}  // namespace tansy
