#include "utility/system/user_name.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "utility/exception.h"
#include "utility/text/utf8.h"

namespace tansy {

std::u16string userName() {
  std::vector<char> buffer(1024);
  passwd entry{};
  passwd* found = nullptr;
  for (;;) {
    const int error = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error != 0 || found == nullptr) throw Exception(u"ユーザー名の取得に失敗しました。");
    return utf8ToUtf16(found->pw_name);
  }
}

}  // namespace tansy
