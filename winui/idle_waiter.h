// Lets the user-interface thread wait for a kernel object without a second
// thread: while started, the message loop waits for the handle whenever the
// queue is empty, and calls back on the loop's own thread when it is
// signalled. The callback may therefore touch windows and data freely.
#ifndef WINUI_IDLE_WAITER_H
#define WINUI_IDLE_WAITER_H

#include <windows.h>

#include <functional>

#include "winui/message_loop.h"

namespace winui {

class IdleWaiter {
 public:
  IdleWaiter(MessageLoop& loop, std::function<void()> callback);
  template <typename Owner>
  IdleWaiter(MessageLoop& loop, Owner* owner, void (Owner::*member)())
      : IdleWaiter(loop, [owner, member] { (owner->*member)(); }) {}
  ~IdleWaiter();
  IdleWaiter(const IdleWaiter&) = delete;
  IdleWaiter& operator=(const IdleWaiter&) = delete;

  // Takes ownership of handle and registers with the loop. A waiter that is
  // already waiting closes its old handle first.
  void start(HANDLE handle);
  // Unregisters and closes the handle; safe from inside the callback.
  void stop();

  bool waiting() const { return handle_ != nullptr; }
  HANDLE handle() const { return handle_; }

 private:
  friend class MessageLoop;
  void signalled() { callback_(); }

  MessageLoop& loop_;
  std::function<void()> callback_;
  HANDLE handle_ = nullptr;
};

}  // namespace winui

#endif
