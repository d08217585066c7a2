#include "utility/system/user_name.h"

#include <windows.h>

#include "utility/exception.h"

namespace tansy {

std::u16string userName() {
  // UNLEN + 1: the longest user name Windows allows, with its NUL.
  wchar_t buffer[257];
  DWORD size = sizeof buffer / sizeof buffer[0];
  if (!GetUserNameW(buffer, &size)) {
    throw Exception(u"ユーザー名の取得に失敗しました。");
  }
  // size counts the NUL.
  return std::u16string(reinterpret_cast<const char16_t*>(buffer), size > 0 ? size - 1 : 0);
}

}  // namespace tansy
