// The message loop's filters and idle phase, and IdleWaiter's callbacks.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "winui/idle_waiter.h"
#include "winui/message_loop.h"

namespace {

constexpr UINT kPing = WM_APP + 10;

struct CountingFilter : winui::MessageFilter {
  UINT consume = 0;  // a message number this filter swallows
  std::vector<UINT> seen;
  bool preTranslateMessage(MSG& msg) override {
    if (msg.message >= WM_APP) seen.push_back(msg.message);
    return msg.message == consume;
  }
};

struct CountingIdle : winui::IdleHandler {
  int calls = 0;
  int quitAfter = 1;
  void onIdle() override {
    if (++calls == quitAfter) PostQuitMessage(7);
  }
};

// A message-only window that counts what reaches its procedure.
class Target {
 public:
  Target() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = proc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"winui_test_target";
    RegisterClassW(&cls);
    hwnd_ = CreateWindowExW(0, cls.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            cls.hInstance, nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~Target() { DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }
  std::vector<UINT> received;

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Target*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg >= WM_APP) self->received.push_back(msg);
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  HWND hwnd_ = nullptr;
};

void drainQueue() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
}

TEST(MessageLoop, FiltersSeeEveryMessageAndConsumedOnesAreNotDispatched) {
  drainQueue();
  winui::MessageLoop loop;
  Target target;
  CountingFilter filter;
  filter.consume = kPing + 1;
  CountingIdle idle;
  loop.addMessageFilter(&filter);
  loop.addIdleHandler(&idle);
  PostMessageW(target.hwnd(), kPing, 0, 0);
  PostMessageW(target.hwnd(), kPing + 1, 0, 0);
  PostMessageW(target.hwnd(), kPing + 2, 0, 0);

  EXPECT_EQ(loop.run(), 7);
  EXPECT_EQ(filter.seen, (std::vector<UINT>{kPing, kPing + 1, kPing + 2}));
  EXPECT_EQ(target.received, (std::vector<UINT>{kPing, kPing + 2}));
  // One idle pass: the queue became empty once, after the third message.
  EXPECT_EQ(idle.calls, 1);
  loop.removeIdleHandler(&idle);
  loop.removeMessageFilter(&filter);
}

TEST(MessageLoop, EachBatchOfOrdinaryMessagesGivesOneIdlePass) {
  drainQueue();
  winui::MessageLoop loop;
  Target target;
  struct Reposting : winui::IdleHandler {
    HWND target;
    int calls = 0;
    void onIdle() override {
      if (++calls < 3) {
        PostMessageW(target, kPing, 0, 0);
      } else {
        PostQuitMessage(3);
      }
    }
  } idle;
  idle.target = target.hwnd();
  loop.addIdleHandler(&idle);
  PostMessageW(target.hwnd(), kPing, 0, 0);
  EXPECT_EQ(loop.run(), 3);
  EXPECT_EQ(idle.calls, 3);
  EXPECT_EQ(target.received.size(), 3u);
  loop.removeIdleHandler(&idle);
}

TEST(MessageLoop, ThrowingFilterAndIdleHandlerDoNotEndTheLoop) {
  drainQueue();
  winui::MessageLoop loop;
  Target target;
  struct Throwing : winui::MessageFilter, winui::IdleHandler {
    int idles = 0;
    bool preTranslateMessage(MSG&) override { throw 1; }
    void onIdle() override {
      if (++idles == 2) PostQuitMessage(5);
      throw 2;
    }
  } thrower;
  loop.addMessageFilter(&thrower);
  loop.addIdleHandler(&thrower);
  PostMessageW(target.hwnd(), kPing, 0, 0);
  // The first idle pass throws; a message dispatched after it gives the next.
  struct Poster : winui::IdleHandler {
    HWND target;
    bool posted = false;
    void onIdle() override {
      if (!posted) PostMessageW(target, kPing, 0, 0);
      posted = true;
    }
  } poster;
  poster.target = target.hwnd();
  loop.addIdleHandler(&poster);
  EXPECT_EQ(loop.run(), 5);
  EXPECT_EQ(target.received.size(), 2u);
  loop.removeIdleHandler(&poster);
  loop.removeIdleHandler(&thrower);
  loop.removeMessageFilter(&thrower);
}

TEST(IdleWaiter, CallsBackOnTheLoopThreadWhenAnotherThreadSignals) {
  drainQueue();
  winui::MessageLoop loop;
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &copy, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  DWORD callbackThread = 0;
  int calls = 0;
  winui::IdleWaiter* self = nullptr;
  winui::IdleWaiter waiter(loop, [&] {
    ++calls;
    callbackThread = GetCurrentThreadId();
    self->stop();
    PostQuitMessage(11);
  });
  self = &waiter;
  waiter.start(event);
  EXPECT_TRUE(loop.isRegistered(&waiter));

  // The loop waits in its idle phase; nothing else will wake it.
  std::thread signaller([copy] { SetEvent(copy); });
  EXPECT_EQ(loop.run(), 11);
  signaller.join();
  CloseHandle(copy);

  EXPECT_EQ(calls, 1);
  EXPECT_EQ(callbackThread, GetCurrentThreadId());
  EXPECT_FALSE(waiter.waiting());
  EXPECT_FALSE(loop.isRegistered(&waiter));
}

TEST(IdleWaiter, SecondWaiterIsServedWhileTheFirstWaitsOnItsOwnHandle) {
  drainQueue();
  winui::MessageLoop loop;
  HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE soon = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  int neverCalls = 0;
  int soonCalls = 0;
  winui::IdleWaiter first(loop, [&] { ++neverCalls; });
  winui::IdleWaiter* second = nullptr;
  winui::IdleWaiter secondWaiter(loop, [&] {
    ++soonCalls;
    second->stop();
    PostQuitMessage(2);
  });
  second = &secondWaiter;
  first.start(never);
  secondWaiter.start(soon);
  EXPECT_EQ(loop.run(), 2);
  EXPECT_EQ(neverCalls, 0);
  EXPECT_EQ(soonCalls, 1);
  EXPECT_TRUE(first.waiting());
  first.stop();
  EXPECT_FALSE(loop.isRegistered(&first));
}

TEST(IdleWaiter, InputEndsTheWaitAndTheLoopDispatchesIt) {
  drainQueue();
  winui::MessageLoop loop;
  Target target;
  HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  winui::IdleWaiter waiter(loop, [] {});
  waiter.start(never);
  struct Quitter : winui::MessageFilter {
    bool preTranslateMessage(MSG& msg) override {
      if (msg.message == kPing) PostQuitMessage(4);
      return false;
    }
  } quitter;
  loop.addMessageFilter(&quitter);
  std::thread poster([hwnd = target.hwnd()] { PostMessageW(hwnd, kPing, 0, 0); });
  EXPECT_EQ(loop.run(), 4);
  poster.join();
  EXPECT_EQ(target.received, (std::vector<UINT>{kPing}));
  loop.removeMessageFilter(&quitter);
}

}  // namespace
