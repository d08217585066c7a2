// The event that wakes the folder reader and the window thread.
#include "utility/system/auto_reset_event.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

TEST(AutoResetEvent, KeepsOneSignalForTheNextWait) {
  tansy::AutoResetEvent event;
  event.signal();
  event.signal();
  EXPECT_TRUE(event.waitFor(0));
  EXPECT_FALSE(event.waitFor(0)) << "two signals without a waiter release one wait";
}

TEST(AutoResetEvent, AWaitRunsOutAfterItsTime) {
  tansy::AutoResetEvent event;
  const auto start = Clock::now();
  EXPECT_FALSE(event.waitFor(50));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(45));
}

TEST(AutoResetEvent, ASignalFromAnotherThreadEndsTheWait) {
  tansy::AutoResetEvent event;
  std::thread signaller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.signal();
  });
  event.wait();
  signaller.join();
  EXPECT_FALSE(event.waitFor(0)) << "the wait reset the event";
}

}  // namespace
