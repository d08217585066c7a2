#include "winui/idle_waiter.h"

#include <utility>

namespace winui {

IdleWaiter::IdleWaiter(MessageLoop& loop, std::function<void()> callback)
    : loop_(loop), callback_(std::move(callback)) {}

IdleWaiter::~IdleWaiter() { stop(); }

void IdleWaiter::start(HANDLE handle) {
  stop();
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  handle_ = handle;
  loop_.addWaiter(this);
}

void IdleWaiter::stop() {
  loop_.removeWaiter(this);
  if (handle_ != nullptr) {
    CloseHandle(handle_);
    handle_ = nullptr;
  }
}

}  // namespace winui
