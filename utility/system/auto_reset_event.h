// An event that releases one waiter per signal and then resets itself: the
// wake-up between the launcher's window thread and its folder reader. A
// signal given while nobody waits is kept (once) for the next wait.
#ifndef TANSY_UTILITY_SYSTEM_AUTO_RESET_EVENT_H
#define TANSY_UTILITY_SYSTEM_AUTO_RESET_EVENT_H

#include <cstdint>
#include <memory>

namespace tansy {

class AutoResetEvent {
 public:
  // Not signalled. Failure throws tansy::WinApiError
  // "イベントの作成に失敗しました。".
  AutoResetEvent();
  ~AutoResetEvent();
  AutoResetEvent(const AutoResetEvent&) = delete;
  AutoResetEvent& operator=(const AutoResetEvent&) = delete;

  // Any thread.
  void signal();
  // Returns once the event is signalled and resets it.
  void wait();
  // Like wait(), but gives up after the time: false when it ran out.
  bool waitFor(std::uint32_t milliseconds);

  // The Windows event handle (a HANDLE), still owned by this object: a
  // message loop that waits for it duplicates it first. Null on POSIX.
  void* nativeHandle() const;

 private:
  struct State;  // defined by the platform layer
  std::unique_ptr<State> state_;
};

}  // namespace tansy

#endif
