// The common open and save dialogs.
#ifndef WINUI_FILE_DIALOG_H
#define WINUI_FILE_DIALOG_H

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

namespace winui {

struct FileDialogAnswer {
  std::u16string path;     // as the dialog gives it ("\" separators)
  std::size_t filter = 0;  // 0-based position in the filter list
};

// The room for the chosen path; a longer initial name is cut to fit.
constexpr std::size_t kFileDialogBuffer = 32768;

enum class FileDialogKind { open, save };

// filters: the dialog's filter text (pairs of NUL-terminated texts, one NUL
// more at the end); selected: 0-based. No default extension; the chosen name
// is taken as typed. None when the user cancelled or the dialog failed.
std::optional<FileDialogAnswer> runFileDialog(FileDialogKind kind, HWND owner,
                                              const std::u16string& filters, std::size_t selected,
                                              const std::u16string& initialPath, DWORD flags);

}  // namespace winui

#endif
