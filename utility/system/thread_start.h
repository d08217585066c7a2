// Starting a worker thread of the programs: a thread the system cannot
// start is reported as every other failure is, as tansy::WinApiError
// "スレッドの作成に失敗しました。" (with the out-of-memory code, which is
// what the system's refusal means in practice). And ending one that reports
// its end on an event.
#ifndef TANSY_UTILITY_SYSTEM_THREAD_START_H
#define TANSY_UTILITY_SYSTEM_THREAD_START_H

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "utility/exception.h"
#include "utility/last_error.h"
#include "utility/system/auto_reset_event.h"

namespace tansy {

template <class Function, class... Arguments>
std::thread startThread(Function&& function, Arguments&&... arguments) {
  try {
    return std::thread(std::forward<Function>(function), std::forward<Arguments>(arguments)...);
  } catch (const std::system_error&) {
    throw WinApiError(u"スレッドの作成に失敗しました。", error_code::notEnoughMemory);
  }
}

// Waits at most limit for the thread to signal finished, its last act, and
// joins it; a thread that has not ended by then (stuck in a system call) is
// let go, so that it cannot hold up the window that waits: it must own
// nothing of the caller's. True when it ended.
inline bool endThread(std::thread& thread, AutoResetEvent& finished,
                      std::chrono::milliseconds limit) {
  const auto milliseconds = static_cast<std::uint32_t>(std::clamp<std::chrono::milliseconds::rep>(
      limit.count(), 0, std::numeric_limits<std::uint32_t>::max() - 1));
  const bool ended = finished.waitFor(milliseconds);
  if (ended) {
    thread.join();
  } else {
    thread.detach();
  }
  return ended;
}

}  // namespace tansy

#endif
