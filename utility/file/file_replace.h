// The one save routine of every file the programs write: a save never leaves
// a half-written file under the target name and never loses the old one.
//
// The bytes go to a temporary file beside the target (its name plus ".tmp-"
// and the process id, so that the launcher and the keyword manager saving
// the same file never share one), are flushed to the disk, and the file is
// closed; then one rename puts it in the target's place, replacing the old
// file (MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
// At every moment the target name holds the complete old or the complete
// new bytes. A failure removes the temporary file (only a file this save
// opened, never something else found under that name) and throws; a rename
// refused because another program has the target open is retried for a
// short while first. After a save, the temporary files that earlier saves
// to the same target left behind in processes that no longer run (a save
// killed before its rename) are removed.
#ifndef TANSY_UTILITY_FILE_FILE_REPLACE_H
#define TANSY_UTILITY_FILE_FILE_REPLACE_H

#include <functional>
#include <string>
#include <string_view>

#include "utility/file/file_entry.h"
#include "utility/stream/output_stream.h"

namespace tansy {

constexpr std::u16string_view temporarySaveSuffix = u".tmp-";

// The temporary file of a save to target in this process.
std::u16string temporarySavePath(std::u16string_view target);

// Replaces (or creates) the file `target` names with exactly `bytes`. The
// temporary entry is made through target.entryFor(), so a test can hand in an
// entry of a file system of its own. A folder under the target name is
// refused as the file streams refuse to open one ("ストリームが開けませんでした。").
void replaceFileContent(const FileEntry& target, std::string_view bytes);
// The same with the bytes that write puts into the stream it is given, so
// that a large file never needs to be held in memory whole: what write
// throws ends the save as a failed write does (the target keeps its old
// bytes).
void replaceFileContent(const FileEntry& target, const std::function<void(OutputStream&)>& write);

}  // namespace tansy

#endif
