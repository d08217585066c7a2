#include "winui/message_loop.h"

#include <algorithm>

#include "winui/idle_waiter.h"

namespace winui {
namespace {

template <typename T>
void addUnique(std::vector<T*>& items, T* item) {
  if (item && std::find(items.begin(), items.end(), item) == items.end()) {
    items.push_back(item);
  }
}

template <typename T>
void removeItem(std::vector<T*>& items, T* item) {
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

template <typename T>
bool contains(const std::vector<T*>& items, const T* item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

constexpr UINT kSysTimer = 0x0118;  // the caret blink

}  // namespace

bool isIdleMessage(const MSG& msg) {
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case kSysTimer:
      return false;
    default:
      return true;
  }
}

void MessageLoop::addMessageFilter(MessageFilter* filter) { addUnique(filters_, filter); }
void MessageLoop::removeMessageFilter(MessageFilter* filter) { removeItem(filters_, filter); }
void MessageLoop::addIdleHandler(IdleHandler* handler) { addUnique(idleHandlers_, handler); }
void MessageLoop::removeIdleHandler(IdleHandler* handler) { removeItem(idleHandlers_, handler); }
void MessageLoop::addWaiter(IdleWaiter* waiter) { addUnique(waiters_, waiter); }
void MessageLoop::removeWaiter(IdleWaiter* waiter) { removeItem(waiters_, waiter); }

bool MessageLoop::isRegistered(const IdleWaiter* waiter) const {
  return contains(waiters_, waiter);
}

void MessageLoop::dispatch(MSG& msg) {
  // A copy, because a filter may unregister itself or another one.
  const std::vector<MessageFilter*> filters(filters_.rbegin(), filters_.rend());
  for (MessageFilter* filter : filters) {
    if (!contains(filters_, filter)) continue;
    bool consumed = false;
    // The filters are called from the loop, not from the system, but an
    // escaping exception would still end the thread's only loop.
    try {
      consumed = filter->preTranslateMessage(msg);
    } catch (...) {
      consumed = false;
    }
    if (consumed) return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void MessageLoop::runIdleHandlers() {
  const std::vector<IdleHandler*> handlers = idleHandlers_;
  for (IdleHandler* handler : handlers) {
    if (!contains(idleHandlers_, handler)) continue;
    try {
      handler->onIdle();
    } catch (...) {}
  }
}

bool MessageLoop::waitForWaiters() {
  // MsgWaitForMultipleObjects leaves one slot for the message queue.
  const std::size_t count = std::min<std::size_t>(waiters_.size(), MAXIMUM_WAIT_OBJECTS - 1);
  std::vector<IdleWaiter*> waiters(waiters_.begin(), waiters_.begin() + count);
  std::vector<HANDLE> handles;
  handles.reserve(count);
  for (IdleWaiter* waiter : waiters) handles.push_back(waiter->handle());

  // MWMO_INPUTAVAILABLE: input that an idle handler or a callback has already
  // looked at (but not removed) must still end the wait.
  const DWORD result = MsgWaitForMultipleObjectsEx(static_cast<DWORD>(count), handles.data(),
                                                   INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  if (result < WAIT_OBJECT_0 + count) {
    IdleWaiter* waiter = waiters[result - WAIT_OBJECT_0];
    if (contains(waiters_, waiter)) {
      try {
        waiter->signalled();
      } catch (...) {}
    }
    return true;
  }
  return result == WAIT_OBJECT_0 + count;
}

int MessageLoop::run() {
  MSG msg{};
  bool idleDue = true;
  for (;;) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (idleDue) {
        idleDue = false;
        runIdleHandlers();
        continue;  // the handlers may have posted something
      }
      // Waiters wait whenever the thread has nothing else to do, not only
      // after "ordinary" messages: a paint or a sent message must not leave
      // a finished process unnoticed until the next keystroke. Peeking
      // (instead of blocking in GetMessage) after the wait keeps a message
      // sent from another thread from parking the loop outside the wait.
      if (!waiters_.empty() && waitForWaiters()) continue;
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == -1) continue;
      if (got == 0) return static_cast<int>(msg.wParam);
    } else if (msg.message == WM_QUIT) {
      return static_cast<int>(msg.wParam);
    }
    dispatch(msg);
    if (isIdleMessage(msg)) idleDue = true;
  }
}

}  // namespace winui
