// SendToFileDialog: types a path into the common file dialog (Open or Save
// As) that another program has open, so that what the launcher found can be
// picked there at once.
//
// Window thread. Every message to the other program is sent with a time-out
// of kFileDialogTimeoutMs and given up if its thread is hung, so a frozen
// program cannot freeze the launcher.
#ifndef RUVO_LAUNCHER_PERIPHERY_FILE_DIALOG_HANDOVER_H
#define RUVO_LAUNCHER_PERIPHERY_FILE_DIALOG_HANDOVER_H

#include <windows.h>

#include <string>

#include "launcher/core/periphery/file_dialog_entry.h"

constexpr UINT kFileDialogTimeoutMs = 2000;

// A PathEntry probe; errors other than "nothing there" throw.
bool isExistingFolder(const std::u16string& path);

// The row path (or the typed text) into the frontmost visible, enabled file
// dialog: the dialog changes to the folder, and its name field gets the
// file name or, for a folder, its old text back. 0 on success, else the
// string id of the caption error to show: 133 (IDS_NOT_A_FILE_OR_FOLDER)
// when the path has no existing folder or cannot be probed, 134
// (IDS_NO_FILE_DIALOG) when no dialog was found or the one found did not
// answer in time or went away.
UINT sendToFileDialog(const std::u16string& rowPath,
                      const FolderProbe& isFolder = isExistingFolder);

// The name field of w when w has the controls of a file dialog (either of
// the two layouts the system has used), else null.
HWND fileDialogNameField(HWND w);

#endif
