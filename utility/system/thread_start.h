// Starting a worker thread of the programs: a thread the system cannot
// start is reported as every other failure is, as tansy::WinApiError
// "スレッドの作成に失敗しました。" (with the out-of-memory code, which is
// what the system's refusal means in practice).
#ifndef TANSY_UTILITY_SYSTEM_THREAD_START_H
#define TANSY_UTILITY_SYSTEM_THREAD_START_H

#include <system_error>
#include <thread>
#include <utility>

#include "utility/exception.h"
#include "utility/last_error.h"

namespace tansy {

template <class Function, class... Arguments>
std::thread startThread(Function&& function, Arguments&&... arguments) {
  try {
    return std::thread(std::forward<Function>(function), std::forward<Arguments>(arguments)...);
  } catch (const std::system_error&) {
    throw WinApiError(u"スレッドの作成に失敗しました。", error_code::notEnoughMemory);
  }
}

}  // namespace tansy

#endif
