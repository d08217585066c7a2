#include "launcher/foreground.h"

namespace {

// The lock time-out changed for one call and put back on every path, an
// exception included.
class ForegroundLockLift {
 public:
  ForegroundLockLift() {
    saved_ = SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout_, 0) != FALSE;
    if (saved_) SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, 0);
  }
  ~ForegroundLockLift() {
    if (saved_) {
      SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
                            reinterpret_cast<void*>(static_cast<UINT_PTR>(timeout_)), 0);
    }
  }
  ForegroundLockLift(const ForegroundLockLift&) = delete;
  ForegroundLockLift& operator=(const ForegroundLockLift&) = delete;

 private:
  DWORD timeout_ = 0;
  bool saved_ = false;
};

}  // namespace

bool bringWindowToFront(HWND window) {
  if (SetForegroundWindow(window) && GetForegroundWindow() == window) return true;
  ForegroundLockLift lift;
  SetForegroundWindow(window);
  return GetForegroundWindow() == window;
}
