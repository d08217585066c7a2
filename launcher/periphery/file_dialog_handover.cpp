#include "launcher/periphery/file_dialog_handover.h"

#include <algorithm>
#include <vector>

#include "launcher/resources/resource.h"
#include "utility/file/file_entry.h"
#include "winui/text.h"

namespace {

struct ControlClass {
  int id;
  const wchar_t* className;
};

// Explorer-style dialogs: the name in a ComboBoxEx32 (1148), the hidden
// file list box (1120), OK, Cancel and the type combo box (1137). The older
// layout has a plain edit box (1152) for the name.
constexpr ControlClass kLayoutWithNameCombo[] = {{1148, L"ComboBoxEx32"},
                                                 {1120, L"ListBox"},
                                                 {IDOK, L"Button"},
                                                 {IDCANCEL, L"Button"},
                                                 {1137, L"ComboBox"}};
constexpr ControlClass kLayoutWithNameEdit[] = {
    {1152, L"Edit"}, {IDOK, L"Button"}, {IDCANCEL, L"Button"}, {1137, L"ComboBox"}};

// A name far longer than any path is cut: the length comes from the other
// program and sizes our buffer.
constexpr std::size_t kMaxSavedText = 32768;

template <std::size_t N>
bool hasLayout(HWND w, const ControlClass (&layout)[N]) {
  for (const ControlClass& control : layout) {
    HWND child = GetDlgItem(w, control.id);
    if (child == nullptr) return false;
    wchar_t name[255] = {};
    if (GetClassNameW(child, name, 255) == 0 || lstrcmpW(name, control.className) != 0)
      return false;
  }
  return true;
}

bool send(HWND target, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* answer = nullptr) {
  DWORD_PTR result = 0;
  const LRESULT sent = SendMessageTimeoutW(target, message, wParam, lParam, SMTO_ABORTIFHUNG,
                                           kFileDialogTimeoutMs, &result);
  if (answer != nullptr) *answer = result;
  return sent != 0;
}

bool setText(HWND control, const std::u16string& text) {
  return send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(winui::wide(text)));
}

// The steps of the hand-over, each answered before the next is sent.
bool typeInto(HWND dialog, HWND name, const FileDialogEntry& entry) {
  SetForegroundWindow(dialog);
  DWORD_PTR length = 0;
  if (!send(name, WM_GETTEXTLENGTH, 0, 0, &length)) return false;
  const std::size_t units = std::min<std::size_t>(length, kMaxSavedText);
  std::vector<wchar_t> buffer(units + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!send(name, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), &copied)) {
    return false;
  }
  const std::u16string saved(reinterpret_cast<const char16_t*>(buffer.data()),
                             std::min<std::size_t>(copied, units));
  if (!setText(name, u"") || !setText(name, entry.folder)) return false;
  // The dialog takes the folder typed into its name field and changes to it.
  if (!send(dialog, WM_COMMAND, IDOK, 0)) return false;
  return setText(name, entry.name.empty() ? saved : entry.name);
}

}  // namespace

bool isExistingFolder(const std::u16string& path) {
  return !path.empty() && tansy::PathEntry(path).isDirectory();
}

HWND fileDialogNameField(HWND w) {
  if (hasLayout(w, kLayoutWithNameCombo)) return GetDlgItem(w, 1148);
  if (hasLayout(w, kLayoutWithNameEdit)) return GetDlgItem(w, 1152);
  return nullptr;
}

UINT sendToFileDialog(const std::u16string& rowPath, const FolderProbe& isFolder) {
  const std::optional<FileDialogEntry> entry = fileDialogEntryFor(rowPath, isFolder);
  if (!entry) return IDS_NOT_A_FILE_OR_FOLDER;
  // Front to back; a hidden or disabled dialog (one with a message box of
  // its own open) is passed over, as is anything that is no file dialog.
  for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w != nullptr;
       w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
    if (!IsWindowVisible(w) || !IsWindowEnabled(w)) continue;
    HWND name = fileDialogNameField(w);
    if (name == nullptr) continue;
    return typeInto(w, name, *entry) ? 0 : IDS_NO_FILE_DIALOG;
  }
  return IDS_NO_FILE_DIALOG;
}
