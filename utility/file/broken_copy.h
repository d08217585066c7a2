// A file that could not be read is kept, before anything replaces it, as a
// copy beside itself: its name, ".broken-" and the date and time. The
// launcher does this for its database and its settings file, the keyword
// manager for its settings file.
#ifndef TANSY_UTILITY_FILE_BROKEN_COPY_H
#define TANSY_UTILITY_FILE_BROKEN_COPY_H

#include <string>
#include <string_view>

#include "utility/file/file_entry.h"
#include "utility/file/time_stamp.h"

namespace tansy {

constexpr std::u16string_view kBrokenSuffix = u".broken-";

// path + ".broken-" + the time as "YYYYMMDD-HHMMSS" (UTC).
std::u16string brokenCopyName(std::u16string_view path, const DateTime& time);

// Copies file to its broken-copy name for now and returns that name. An
// existing copy of that name is never overwritten: the name then gets "-2",
// "-3" and so on.
std::u16string copyAsBroken(const FileEntry& file, TimeStamp now);

}  // namespace tansy

#endif
