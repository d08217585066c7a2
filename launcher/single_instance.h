// One launcher per user and session: two would each save their own copy of
// the database over the other's. A second start asks the first one to show
// itself and ends.
//
// The first launcher publishes its window in a small shared memory block of
// the session ("Local\" namespace, named with the user name like the mutex);
// a later start reads the window from there and posts it the registered
// show request. Nothing but that request goes to the other process: a
// window found by its caption could be another program's, and the caption
// changes while an error or a folder is shown.
#ifndef RUVO_LAUNCHER_SINGLE_INSTANCE_H
#define RUVO_LAUNCHER_SINGLE_INSTANCE_H

#include <windows.h>

class SingleInstance {
 public:
  SingleInstance();
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another launcher of this user runs in this session.
  bool first() const { return first_; }
  // The first launcher: its window exists now and takes show requests.
  void publish(HWND window);
  // A later start: waits up to timeoutMs for the first launcher's window
  // (it may still be starting), then posts it the show request. False when
  // no window was published in time.
  bool showOther(DWORD timeoutMs) const;

 private:
  HWND published() const;

  HANDLE mutex_ = nullptr;
  HANDLE mapping_ = nullptr;
  volatile LONG* window_ = nullptr;
  bool first_ = true;
};

#endif
