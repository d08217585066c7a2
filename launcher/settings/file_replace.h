// Saving a file without ever losing the previous one.
//
// The new bytes go to a temporary file beside the target (target name +
// ".tmp"), are flushed to the disk and the file is closed; only then does the
// new file take the target's place. The file layer can only move to a free
// name, so the old file is first moved aside (target name + ".old"), the new
// one moved in, and the old one deleted. A failure at any step removes the
// temporary file and puts the old file back, and the error is thrown on.
//
// The one window of risk: a crash or power loss between the two moves leaves
// no file under the target name, the old content whole in ".old" and the new
// content whole in ".tmp". A replacing rename in the file layer (MoveFileExW
// with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, rename() on
// POSIX) would close it.
#ifndef RUVO_LAUNCHER_SETTINGS_FILE_REPLACE_H
#define RUVO_LAUNCHER_SETTINGS_FILE_REPLACE_H

#include <string>
#include <string_view>

#include "utility/file/file_entry.h"

constexpr std::u16string_view kTemporarySuffix = u".tmp";
constexpr std::u16string_view kAsideSuffix = u".old";

// Replaces (or creates) the file `target` names with exactly `bytes`. The
// sibling entries are made through target.entryFor(), so a test can hand in
// an entry of its own file system. A folder under the target name is refused
// as the file layer refuses to open one for writing.
void replaceFileContent(const tansy::FileEntry& target, std::string_view bytes);

#endif
