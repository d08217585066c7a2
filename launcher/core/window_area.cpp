#include "launcher/core/window_area.h"

#include <cstdint>

namespace {

long long shiftFor(std::int32_t low, std::int32_t high, std::int32_t areaLow,
                   std::int32_t areaHigh) {
  // 64-bit arithmetic: the stored numbers come from a file and may be any
  // 32-bit values.
  long long shift = high > areaHigh ? static_cast<long long>(areaHigh) - high : 0;
  if (low + shift < areaLow) shift = static_cast<long long>(areaLow) - low;
  return shift;
}

SettingRect moved(const SettingRect& rect, long long dx, long long dy) {
  auto add = [](std::int32_t value, long long delta) {
    const long long sum = value + delta;
    return static_cast<std::int32_t>(sum > INT32_MAX   ? INT32_MAX
                                     : sum < INT32_MIN ? INT32_MIN
                                                       : sum);
  };
  return {add(rect.x1, dx), add(rect.y1, dy), add(rect.x2, dx), add(rect.y2, dy)};
}

}  // namespace

SettingRect shiftIntoArea(const SettingRect& rect, const SettingRect& area) {
  return moved(rect, shiftFor(rect.x1, rect.x2, area.x1, area.x2),
               shiftFor(rect.y1, rect.y2, area.y1, area.y2));
}
