#include "utility/system/console.h"

#include <unistd.h>
#include <cerrno>
#include <csignal>

#include <vector>

#include "utility/exception.h"
#include "utility/posix/errno_code.h"
#include "utility/text/utf8.h"

namespace tansy {
namespace console {

bool isTerminal(file_io::Handle handle) { return isatty(static_cast<int>(handle)) == 1; }

bool writeToTerminal(file_io::Handle handle, std::u16string_view text) {
  const std::string bytes = utf16ToUtf8(text);
  return file_io::writeAll(handle, bytes.data(), bytes.size());
}

void failWritesToClosedPipes() { std::signal(SIGPIPE, SIG_IGN); }

std::u16string absolutePath(const std::u16string& path) {
  if (!path.empty() && path.front() == u'/') return path;
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      setLastErrorFromErrno();
      throw WinApiError(u"現在のフォルダが取得できませんでした。");
    }
    buffer.resize(buffer.size() * 2);
  }
  std::u16string folder = utf8ToUtf16(buffer.data());
  if (path.empty()) return folder;
  if (folder.empty() || folder.back() != u'/') folder += u'/';
  return folder + path;
}

}  // namespace console
}  // namespace tansy
