#include "launcher/core/periphery/file_dialog_entry.h"

#include "utility/file/path.h"

namespace {

bool probe(const FolderProbe& isFolder, const std::u16string& path) {
  try {
    return isFolder(path);
  } catch (...) {
    return false;
  }
}

}  // namespace

std::optional<FileDialogEntry> fileDialogEntryFor(const std::u16string& rowPath,
                                                  const FolderProbe& isFolder) {
  FileDialogEntry entry;
  if (probe(isFolder, rowPath)) {
    entry.folder = rowPath;
  } else {
    const std::u16string normal = tansy::normalizePath(rowPath);
    const std::size_t slash = normal.rfind(u'/');
    if (slash == std::u16string::npos) {
      entry.name = normal;
    } else {
      entry.folder = normal.substr(0, slash);
      entry.name = normal.substr(slash + 1);
    }
    if (!probe(isFolder, entry.folder)) return std::nullopt;
  }
  entry.folder = tansy::backslashPath(entry.folder);
  entry.name = tansy::backslashPath(entry.name);
  return entry;
}
