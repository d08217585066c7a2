// The date-time text parser and the path helpers on arbitrary UTF-16 text
// (the input read as little-endian code units). A date-time that parses with
// every field in its usual range must come back unchanged through its text
// form and its stamp.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "utility/file/path.h"
#include "utility/file/time_stamp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  tansy::DateTime time;
  if (tansy::parseDateTime(text, time)) {
    const bool usual = time.year >= 1970 && time.year <= 2105 && time.month >= 1 &&
                       time.month <= 12 && time.day >= 1 && time.day <= 28 && time.hour >= 0 &&
                       time.hour < 24 && time.minute >= 0 && time.minute < 60 && time.second >= 0 &&
                       time.second < 60;
    if (usual) {
      tansy::DateTime again;
      if (!tansy::parseDateTime(tansy::dateTimeText(time), again)) std::abort();
      const tansy::DateTime back = tansy::toDateTime(tansy::timeStampFromUtc(time));
      if (tansy::dateTimeText(back) != tansy::dateTimeText(time)) std::abort();
      if (tansy::dateTimeText(again) != tansy::dateTimeText(time)) std::abort();
    }
  }
  tansy::timeStampFromUtc(time);
  const std::u16string path = tansy::normalizePath(text);
  if (tansy::joinPath(tansy::directoryPart(path), tansy::namePart(path)).size() > path.size() + 1)
    std::abort();
  tansy::isDeletablePosixPath(text);
  tansy::isDeletableWindowsPath(text);
  return 0;
}
