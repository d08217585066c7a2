#include "utility/system/executable_path.h"

#include <unistd.h>

#include <vector>

#include "utility/exception.h"
#include "utility/posix/errno_code.h"
#include "utility/text/utf8.h"

namespace tansy {

std::u16string executablePath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0) {
      setLastErrorFromErrno();
      throw WinApiError(u"実行ファイルのパスが取得できませんでした。");
    }
    // A result that fills the buffer may have been cut off.
    if (static_cast<std::size_t>(length) < buffer.size()) {
      return utf8ToUtf16(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
    }
    buffer.resize(buffer.size() + 256);
  }
}

}  // namespace tansy
