// What one fill of the result list knows about the power state of the
// drives its rows live on, so that a sleeping disk is asked about once per
// fill and never woken by an icon lookup.
#ifndef RUVO_LAUNCHER_CORE_PERIPHERY_DRIVE_POWER_CACHE_H
#define RUVO_LAUNCHER_CORE_PERIPHERY_DRIVE_POWER_CACHE_H

#include <array>
#include <cstddef>
#include <optional>

// Asks the system whether a drive's device is powered, without reading
// from the disk. The Windows probe opens "\\.\x:" with no access and asks
// its device power state; tests count the questions.
class DrivePowerProbe {
 public:
  virtual ~DrivePowerProbe() = default;
  // letter is lower-case. true: powered; false: spun down; nullopt: the
  // device could not be opened or its state could not be read.
  virtual std::optional<bool> drivePowered(char16_t letter) = 0;
};

// One per fill, made empty before the fill's first row and used on the
// thread that fills. Keeps the last 16 drives asked about; a 17th replaces
// the oldest.
class DrivePowerCache {
 public:
  static constexpr std::size_t kCapacity = 16;

  // The probe must outlive the cache.
  explicit DrivePowerCache(DrivePowerProbe& probe) : probe_(probe) {}

  // True only when the drive's state could be read and it is not powered;
  // a drive that cannot be asked counts as awake. The letter is compared
  // lower-cased; each letter is asked once while it stays in the cache.
  bool driveSleeping(char16_t letter);

  std::size_t entryCount() const { return count_; }
  std::size_t nextSlot() const { return next_; }

 private:
  struct Entry {
    char16_t letter = 0;
    bool known = false;
    bool powered = false;
  };

  DrivePowerProbe& probe_;
  std::array<Entry, kCapacity> entries_{};
  std::size_t count_ = 0;
  std::size_t next_ = 0;
};

#endif
