// The name of the user the process runs as.
#ifndef TANSY_UTILITY_SYSTEM_USER_NAME_H
#define TANSY_UTILITY_SYSTEM_USER_NAME_H

#include <string>

namespace tansy {

// Failure throws tansy::Exception "ユーザー名の取得に失敗しました。".
std::u16string userName();

}  // namespace tansy

#endif
