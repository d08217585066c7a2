#include "launcher/core/shell_request.h"

#include "utility/file/path.h"

namespace {

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string beforeLastBackslash(const std::u16string& path) {
  const std::size_t last = path.rfind(u'\\');
  return last == std::u16string::npos ? std::u16string() : path.substr(0, last);
}

}  // namespace

bool hasUrlScheme(std::u16string_view target) {
  const std::size_t colon = target.find(u':');
  if (colon == std::u16string_view::npos || colon < 2) return false;
  if (!isAsciiLetter(target[0])) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const char16_t c = target[i];
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != u'+' && c != u'-' && c != u'.') return false;
  }
  return true;
}

ShellRequest runRequestFor(std::u16string_view target, std::u16string_view parameters) {
  ShellRequest request;
  request.parameters = std::u16string(parameters);
  if (hasUrlScheme(target)) {
    request.target = std::u16string(target);
    return request;
  }
  request.target = tansy::backslashPath(target);
  request.workingFolder = beforeLastBackslash(request.target);
  return request;
}

ShellRequest folderRequestFor(std::u16string_view target, std::u16string_view verb,
                              const std::function<bool(const std::u16string&)>& isFolder) {
  ShellRequest request;
  request.verb = std::u16string(verb);
  if (hasUrlScheme(target)) {
    request.target = std::u16string(target);
    return request;
  }
  request.target = tansy::backslashPath(target);
  if (!isFolder(request.target)) request.target = beforeLastBackslash(request.target);
  return request;
}
