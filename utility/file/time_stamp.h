// Time stamps of files and of the usage history: seconds since
// 1970-01-01 00:00:00 UTC in 32 unsigned bits, and their broken-down form.
#ifndef TANSY_UTILITY_FILE_TIME_STAMP_H
#define TANSY_UTILITY_FILE_TIME_STAMP_H

#include <cstdint>
#include <string>
#include <string_view>

namespace tansy {

using TimeStamp = std::uint32_t;

struct DateTime {
  std::int32_t year = 0;   // full year, e.g. 2003
  std::int32_t month = 0;  // 1-12
  std::int32_t day = 0;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;
};

// Stamps cover 1970-01-01 00:00:00 to 2106-02-07 06:28:15 UTC. A time
// outside that range is clamped to its nearer end (0 or 4294967295), so no
// conversion fails and none wraps around.

// Broken-down UTC time of a stamp.
DateTime toDateTime(TimeStamp stamp);
// The stamp of a UTC date-time.
TimeStamp timeStampFromUtc(const DateTime& time);
// The stamp of a date-time in the machine's local time.
TimeStamp timeStampFromLocal(const DateTime& time);
// Now.
TimeStamp currentTimeStamp();
// Seconds since 1970 as the POSIX calls give them.
TimeStamp timeStampFromUnixSeconds(std::int64_t seconds);
// A Windows FILETIME: 100-nanosecond ticks since 1601-01-01 UTC.
TimeStamp timeStampFromFileTime(std::uint64_t fileTime);

// "2003/07/05 09:03:00".
std::u16string dateTimeText(const DateTime& time);
// Reads the text form. At the first wrong separator it stops and returns
// false; the fields already read keep their new values.
bool parseDateTime(std::u16string_view text, DateTime& time);

}  // namespace tansy

#endif
