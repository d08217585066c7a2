// The state of the autosave timer (window timer 1): whether it runs, and
// how many ticks make one save. The window sets and kills the system timer
// as start() and stop() say.
#ifndef RUVO_LAUNCHER_CORE_AUTOSAVE_TIMER_H
#define RUVO_LAUNCHER_CORE_AUTOSAVE_TIMER_H

#include <cstdint>

class AutosaveTimer {
 public:
  // A running timer keeps its period: a new one takes effect only after a
  // stop. Returns the period in milliseconds to set the system timer to, or
  // 0 when it runs already.
  std::uint32_t start(std::uint32_t minutes);
  // True when the system timer must be killed.
  bool stop();
  // One firing; true when the database is to be saved now.
  bool tick();

  bool running() const { return running_; }
  std::uint32_t tickTarget() const { return tickTarget_; }
  std::uint32_t tickCount() const { return tickCount_; }

 private:
  bool running_ = false;
  std::uint32_t tickTarget_ = 1;
  std::uint32_t tickCount_ = 0;
};

#endif
