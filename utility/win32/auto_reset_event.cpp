/*
 * Lets threads wait for a signal through a kernel event that resets itself: a wait that succeeds
 * consumes the signal, so one signal() releases at most one waiter.
 */
#include "utility/system/auto_reset_event.h"

#include <windows.h>

#include "utility/exception.h"

namespace tansy {

struct AutoResetEvent::State {
  HANDLE handle = nullptr;
};

AutoResetEvent::AutoResetEvent() : state_(std::make_unique<State>()) {
  // Auto-reset and unsignaled at first. Signals do not add up: two before a wait release one
  // waiter.
  state_->handle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (state_->handle == nullptr) throw WinApiError(u"イベントの作成に失敗しました。");
}

AutoResetEvent::~AutoResetEvent() { CloseHandle(state_->handle); }

void AutoResetEvent::signal() { SetEvent(state_->handle); }

void AutoResetEvent::wait() { WaitForSingleObject(state_->handle, INFINITE); }

bool AutoResetEvent::waitFor(std::uint32_t milliseconds) {
  // INFINITE is 0xFFFFFFFF: a time-out of that length never runs out.
  return WaitForSingleObject(state_->handle, milliseconds) == WAIT_OBJECT_0;
}

void* AutoResetEvent::nativeHandle() const { return state_->handle; }

}  // namespace tansy
