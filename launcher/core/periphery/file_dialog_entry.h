// What the hand-over to another program's file dialog types: the folder the
// dialog is to change to and the name to leave in its name field.
#ifndef RUVO_LAUNCHER_CORE_PERIPHERY_FILE_DIALOG_ENTRY_H
#define RUVO_LAUNCHER_CORE_PERIPHERY_FILE_DIALOG_ENTRY_H

#include <functional>
#include <optional>
#include <string>

struct FileDialogEntry {
  // Both with "\" separators, as another program takes paths.
  std::u16string folder;
  // Empty: the name field gets its old text back.
  std::u16string name;
};

// Whether a path names an existing folder; it may throw (a drive that is
// not ready), which counts as a path that cannot be handed over.
using FolderProbe = std::function<bool(const std::u16string& path)>;

// A folder hands over as itself with no name; anything else is split at its
// last "/" (after normalizePath) into a folder that must exist and a name.
// nullopt when there is no existing folder to hand over.
std::optional<FileDialogEntry> fileDialogEntryFor(const std::u16string& rowPath,
                                                  const FolderProbe& isFolder);

#endif
