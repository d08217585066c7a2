#include "launcher/core/autosave_timer.h"

#include "launcher/core/settings/apply_rules.h"

std::uint32_t AutosaveTimer::start(std::uint32_t minutes) {
  if (running_) return 0;
  const AutosaveSchedule schedule = autosaveScheduleFor(minutes);
  tickTarget_ = schedule.tickTarget;
  tickCount_ = 0;
  running_ = true;
  return schedule.periodMs;
}

bool AutosaveTimer::stop() {
  const bool wasRunning = running_;
  running_ = false;
  tickCount_ = 0;
  return wasRunning;
}

bool AutosaveTimer::tick() {
  if (!running_) return false;
  ++tickCount_;
  if (tickCount_ < tickTarget_) return false;
  tickCount_ = 0;
  return true;
}
