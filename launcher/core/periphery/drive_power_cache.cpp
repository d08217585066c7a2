#include "launcher/core/periphery/drive_power_cache.h"

#include "utility/text/char_class.h"

bool DrivePowerCache::driveSleeping(char16_t letter) {
  const char16_t lower = tansy::toLowerUnit(letter);
  for (std::size_t i = 0; i < count_; ++i) {
    const Entry& entry = entries_[i];
    if (entry.letter == lower) return entry.known && !entry.powered;
  }
  Entry& entry = entries_[next_];
  entry = Entry{lower, false, false};
  if (const std::optional<bool> powered = probe_.drivePowered(lower)) {
    entry.known = true;
    entry.powered = *powered;
  }
  next_ = (next_ + 1) % kCapacity;
  if (count_ < kCapacity) ++count_;
  return entry.known && !entry.powered;
}
