// A deadline, not a delay, for the tests that watch another process or the
// display server: polls done() every 10 ms until it holds or timeoutMs have
// passed, and gives done()'s last answer. It ends as soon as the condition
// holds.
#ifndef TESTS_SUPPORT_WAIT_UNTIL_H
#define TESTS_SUPPORT_WAIT_UNTIL_H

#include <windows.h>

#include <functional>

namespace test_support {

inline bool waitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return done();
    Sleep(10);
  }
  return true;
}

}  // namespace test_support

#endif
