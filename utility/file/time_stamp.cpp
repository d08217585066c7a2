#include "utility/file/time_stamp.h"

#include <ctime>

#include "utility/text/number_parse.h"

namespace tansy {

namespace {

constexpr std::int64_t secondsPerDay = 86400;
constexpr std::int64_t largestStamp = 4294967295;

TimeStamp clampedStamp(std::int64_t seconds) {
  if (seconds < 0) return 0;
  if (seconds > largestStamp) return static_cast<TimeStamp>(largestStamp);
  return static_cast<TimeStamp>(seconds);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days from 1970-01-01 to the given proleptic Gregorian date (month 1-12;
// the day may lie outside the month and simply counts on).
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = floorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(std::int64_t days, DateTime& time) {
  days += 719468;
  const std::int64_t era = floorDiv(days, 146097);
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  time.year = static_cast<std::int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  time.month = static_cast<std::int32_t>(month);
  time.day = static_cast<std::int32_t>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
}

// Zero-padded decimal with a minimum width that, as printf's "%0Nd", counts
// the minus sign.
void appendPadded(std::u16string& out, std::int32_t value, std::size_t width) {
  std::u16string digits;
  std::int64_t magnitude = value;
  const bool negative = magnitude < 0;
  if (negative) magnitude = -magnitude;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  const std::size_t used = digits.size() + (negative ? 1 : 0);
  if (negative) out += u'-';
  if (used < width) out.append(width - used, u'0');
  out += digits;
}

}  // namespace

DateTime toDateTime(TimeStamp stamp) {
  DateTime time;
  const std::int64_t seconds = stamp;
  civilFromDays(seconds / secondsPerDay, time);
  const std::int64_t ofDay = seconds % secondsPerDay;
  time.hour = static_cast<std::int32_t>(ofDay / 3600);
  time.minute = static_cast<std::int32_t>(ofDay / 60 % 60);
  time.second = static_cast<std::int32_t>(ofDay % 60);
  return time;
}

TimeStamp timeStampFromUtc(const DateTime& time) {
  // Months outside 1-12 carry into the year, as mktime normalises them;
  // days, hours, minutes and seconds count on linearly.
  const std::int64_t monthIndex = static_cast<std::int64_t>(time.month) - 1;
  const std::int64_t year = static_cast<std::int64_t>(time.year) + floorDiv(monthIndex, 12);
  const std::int64_t month = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
  const std::int64_t seconds = daysFromCivil(year, month, time.day) * secondsPerDay +
                               static_cast<std::int64_t>(time.hour) * 3600 +
                               static_cast<std::int64_t>(time.minute) * 60 + time.second;
  return clampedStamp(seconds);
}

TimeStamp timeStampFromLocal(const DateTime& time) {
  std::tm broken{};
  broken.tm_year = time.year - 1900;
  broken.tm_mon = time.month - 1;
  broken.tm_mday = time.day;
  broken.tm_hour = time.hour;
  broken.tm_min = time.minute;
  broken.tm_sec = time.second;
  broken.tm_isdst = 0;
  // mktime's failure value -1 also lands on 0 here, as every instant
  // before 1970 does.
  return clampedStamp(static_cast<std::int64_t>(std::mktime(&broken)));
}

TimeStamp currentTimeStamp() { return clampedStamp(static_cast<std::int64_t>(std::time(nullptr))); }

TimeStamp timeStampFromUnixSeconds(std::int64_t seconds) { return clampedStamp(seconds); }

TimeStamp timeStampFromFileTime(std::uint64_t fileTime) {
  // 100-nanosecond ticks since 1601-01-01 UTC; the fraction of a second is
  // dropped as FileTimeToSystemTime drops it.
  constexpr std::uint64_t ticksPerSecond = 10000000;
  constexpr std::uint64_t secondsFrom1601To1970 = 11644473600;
  const std::uint64_t seconds = fileTime / ticksPerSecond;
  if (seconds < secondsFrom1601To1970) return 0;
  return clampedStamp(static_cast<std::int64_t>(seconds - secondsFrom1601To1970));
}

std::u16string dateTimeText(const DateTime& time) {
  std::u16string text;
  appendPadded(text, time.year, 4);
  text += u'/';
  appendPadded(text, time.month, 2);
  text += u'/';
  appendPadded(text, time.day, 2);
  text += u' ';
  appendPadded(text, time.hour, 2);
  text += u':';
  appendPadded(text, time.minute, 2);
  text += u':';
  appendPadded(text, time.second, 2);
  return text;
}

namespace {

// "YYYY/MM/DD hh:mm:ss" as the writers write it, read without the general
// number parser (a history of a million usages is read this way). Anything
// else, a longer number in the last field included, is left to it.
bool parseWrittenForm(std::u16string_view text, DateTime& time) {
  static constexpr char kForm[] = "dddd/dd/dd dd:dd:dd";
  constexpr std::size_t kLength = sizeof(kForm) - 1;
  const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  if (text.size() < kLength || (text.size() > kLength && isDigit(text[kLength]))) return false;
  for (std::size_t i = 0; i < kLength; ++i) {
    if (kForm[i] == 'd' ? !isDigit(text[i]) : text[i] != static_cast<char16_t>(kForm[i])) {
      return false;
    }
  }
  const auto number = [&](std::size_t at, std::size_t digits) {
    std::int32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) value = value * 10 + (text[at + i] - u'0');
    return value;
  };
  time.year = number(0, 4);
  time.month = number(5, 2);
  time.day = number(8, 2);
  time.hour = number(11, 2);
  time.minute = number(14, 2);
  time.second = number(17, 2);
  return true;
}

}  // namespace

bool parseDateTime(std::u16string_view text, DateTime& time) {
  if (parseWrittenForm(text, time)) return true;
  std::int32_t* const fields[] = {&time.year, &time.month,  &time.day,
                                  &time.hour, &time.minute, &time.second};
  const char16_t separators[] = {u'/', u'/', u' ', u':', u':'};
  std::size_t pos = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    // As wcstol: no digits read 0 and leave the position where it was.
    const ParsedNumber number = parseSignedNumber(text.substr(pos), 10);
    *fields[i] = static_cast<std::int32_t>(number.bits);
    pos += number.end;
    if (i == 5) break;
    if (pos >= text.size() || text[pos] != separators[i]) return false;
    ++pos;
  }
  return true;
}

}  // namespace tansy
