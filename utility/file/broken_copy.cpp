#include "utility/file/broken_copy.h"
#include "utility/text/value_conversion.h"

#include <string>

namespace tansy {
namespace {

std::u16string twoDigits(std::int32_t value) {
  std::u16string text;
  text += static_cast<char16_t>(u'0' + (value / 10) % 10);
  text += static_cast<char16_t>(u'0' + value % 10);
  return text;
}

}  // namespace

std::u16string brokenCopyName(std::u16string_view path, const DateTime& time) {
  std::u16string name(path);
  name += kBrokenSuffix;
  const std::int32_t year = time.year;
  name += twoDigits(year / 100);
  name += twoDigits(year % 100);
  name += twoDigits(time.month);
  name += twoDigits(time.day);
  name += u'-';
  name += twoDigits(time.hour);
  name += twoDigits(time.minute);
  name += twoDigits(time.second);
  return name;
}

std::u16string copyAsBroken(const FileEntry& file, TimeStamp now) {
  const std::u16string name = brokenCopyName(file.fullPath(), toDateTime(now));
  // Two damaged files kept within one second (a damaged file restored by
  // hand and damaged again, say) get "-2", "-3"... rather than a failed
  // save: an earlier copy is never overwritten.
  std::u16string copy = name;
  for (int number = 2; file.entryFor(copy)->exists(); ++number) {
    copy = name + u"-" + decimalText(static_cast<std::uint64_t>(number));
  }
  file.copyTo(copy);
  return copy;
}

}  // namespace tansy
