// The event as a flag under a mutex: POSIX has no kernel event to hand to
// a message loop, and the portable code needs only signal and wait.
#include "utility/system/auto_reset_event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tansy {

struct AutoResetEvent::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool signalled = false;
};

AutoResetEvent::AutoResetEvent() : state_(std::make_unique<State>()) {}

AutoResetEvent::~AutoResetEvent() = default;

void AutoResetEvent::signal() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->signalled = true;
  }
  state_->changed.notify_one();
}

void AutoResetEvent::wait() {
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->changed.wait(lock, [this] { return state_->signalled; });
  state_->signalled = false;
}

bool AutoResetEvent::waitFor(std::uint32_t milliseconds) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  if (!state_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                [this] { return state_->signalled; })) {
    return false;
  }
  state_->signalled = false;
  return true;
}

void* AutoResetEvent::nativeHandle() const { return nullptr; }

}  // namespace tansy
