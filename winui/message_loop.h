// The message loop of a user-interface thread, with message filters that see
// every message before it is dispatched and idle handlers that run when the
// queue has become empty.
#ifndef WINUI_MESSAGE_LOOP_H
#define WINUI_MESSAGE_LOOP_H

#include <windows.h>

#include <vector>

namespace winui {

class IdleWaiter;

class MessageFilter {
 public:
  // True consumes the message: it is neither translated nor dispatched.
  virtual bool preTranslateMessage(MSG& msg) = 0;

 protected:
  ~MessageFilter() = default;
};

class IdleHandler {
 public:
  virtual void onIdle() = 0;

 protected:
  ~IdleHandler() = default;
};

// One loop per thread; every member is called on that thread only.
// Registered objects must be removed before they are destroyed. Filters,
// idle handlers and waiters may add or remove themselves (or others) while
// they are being called.
class MessageLoop {
 public:
  MessageLoop() = default;
  MessageLoop(const MessageLoop&) = delete;
  MessageLoop& operator=(const MessageLoop&) = delete;

  void addMessageFilter(MessageFilter* filter);
  void removeMessageFilter(MessageFilter* filter);
  void addIdleHandler(IdleHandler* handler);
  void removeIdleHandler(IdleHandler* handler);

  // Runs until WM_QUIT and returns its exit code.
  int run();

  // Offers msg to the filters (latest registered first), then translates and
  // dispatches it unless a filter consumed it.
  void dispatch(MSG& msg);

  // Calls every idle handler once.
  void runIdleHandlers();

  bool isRegistered(const IdleWaiter* waiter) const;

 private:
  friend class IdleWaiter;
  void addWaiter(IdleWaiter* waiter);
  void removeWaiter(IdleWaiter* waiter);
  // Waits for the waiters' handles or for input. False when the wait itself
  // failed (for instance a handle was closed), so that the caller blocks in
  // GetMessage instead of spinning.
  bool waitForWaiters();

  std::vector<MessageFilter*> filters_;
  std::vector<IdleHandler*> idleHandlers_;
  std::vector<IdleWaiter*> waiters_;
};

// Mouse moves, paints and the caret blink do not make the loop idle again;
// anything else does.
bool isIdleMessage(const MSG& msg);

}  // namespace winui

#endif
