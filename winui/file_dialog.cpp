#include "winui/file_dialog.h"

#include <commdlg.h>

#include <vector>

namespace winui {

std::optional<FileDialogAnswer> runFileDialog(FileDialogKind kind, HWND owner,
                                              const std::u16string& filters, std::size_t selected,
                                              const std::u16string& initialPath, DWORD flags) {
  std::vector<wchar_t> buffer(kFileDialogBuffer, L'\0');
  const std::size_t initial =
      initialPath.size() < buffer.size() - 1 ? initialPath.size() : buffer.size() - 1;
  for (std::size_t i = 0; i < initial; ++i) buffer[i] = static_cast<wchar_t>(initialPath[i]);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = reinterpret_cast<const wchar_t*>(filters.c_str());
  // 1-based in the structure.
  dialog.nFilterIndex = static_cast<DWORD>(selected + 1);
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.Flags = flags;
  const BOOL chosen =
      kind == FileDialogKind::open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  buffer.back() = L'\0';
  FileDialogAnswer answer;
  answer.path = std::u16string(reinterpret_cast<const char16_t*>(buffer.data()));
  answer.filter = dialog.nFilterIndex > 0 ? dialog.nFilterIndex - 1 : 0;
  return answer;
}

}  // namespace winui
