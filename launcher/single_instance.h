// One launcher per user and session: two would each save their own copy of
// the database over the other's. A second start shows the first one's
// window and ends.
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
  // Shows the other launcher's window and brings it to the front (not while
  // it is disabled: its keyword manager has the user's attention then).
  static void showOther();

 private:
  HANDLE mutex_ = nullptr;
  bool first_ = true;
};

#endif
