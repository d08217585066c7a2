// The launcher window's key operations: a key-down is offered to the active
// key table before the dialog manager sees it, and a binding that matched
// consumes the key whatever its operation did. Otherwise an Enter bound to
// an operation that cannot run would reach the dialog manager as IDOK and
// run the selected command, and Tab would move the focus out of the edit
// box. Also the operations themselves, and explorer mode's moves between
// folders.
#include "launcher/launcher_window.h"

#include <algorithm>

#include "launcher/core/settings/apply_rules.h"
#include "launcher/periphery/file_dialog_handover.h"
#include "launcher/resources/resource.h"

namespace {

bool keyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

KeyStroke pressedStroke(unsigned virtualKey) {
  KeyStroke stroke;
  stroke.modCtrl = keyDown(VK_CONTROL);
  stroke.modAlt = keyDown(VK_MENU);
  stroke.modShift = keyDown(VK_SHIFT);
  stroke.modWin = keyDown(VK_LWIN) || keyDown(VK_RWIN);
  stroke.keyCode = virtualKey;
  return stroke;
}

bool isSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

std::u16string slashed(std::u16string path) {
  std::replace(path.begin(), path.end(), u'\\', u'/');
  return path;
}

}  // namespace

bool LauncherWindow::dispatchKey(unsigned virtualKey) {
  const KeyStroke pressed = pressedStroke(virtualKey);
  const KeyBinding* binding =
      findBinding(backend_->setting().activeKeyTable, pressed, explorer_.active());
  if (binding != nullptr) {
    runOperation(binding->opType);
    return true;
  }
  return forgetSelectedUsage(pressed);
}

// Shift+Delete, fixed and outside the key table (a binding of the table on
// the same keys wins): a mistaken run taught the launcher to put a command
// first for the text; this unlearns it. Only for a row the history ranked,
// and only when the edit box has no selection, where Shift+Delete cuts.
bool LauncherWindow::forgetSelectedUsage(const KeyStroke& pressed) {
  if (pressed.keyCode != VK_DELETE || !pressed.modShift || pressed.modCtrl || pressed.modAlt ||
      pressed.modWin || explorer_.active()) {
    return false;
  }
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (start != end) return false;
  const int row = selectedRow();
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || !rows_[row].rankedByHistory) {
    return false;
  }
  backend_->forgetUsage(*this, rows_[row].item, editText());
  return true;
}

std::u16string LauncherWindow::folderTarget() const {
  const std::u16string selected = selectedPath();
  if (!selected.empty()) return selected;
  std::uint32_t item = 0;
  if (selectedItem(item)) return selected;  // a row whose command has no path
  return explorer_.active() ? explorer_.typedPath(editText()) : editText();
}

void LauncherWindow::applyExplorerLimits() {
  const AppSetting& setting = backend_->setting();
  explorer_.applyLimits(listSizeFor(setting.maxResult), setting.explorerMode_MaxDepth,
                        setting.explorerMode_MaxMemory);
}

void LauncherWindow::runOperation(Operation op) {
  switch (op) {
    case Operation::StepExplorerMode:
      stepExplorerMode();
      break;
    case Operation::StepCommandLauncherMode:
      stepCommandLauncherMode();
      break;
    case Operation::StepIn:
      stepIn();
      break;
    case Operation::StepOut:
      stepOut();
      break;
    case Operation::OpenItem:
      runSelected(true);
      break;
    case Operation::OpenItemFolder:
      backend_->openFolder(*this, folderTarget(), u"");
      selectAllText();
      break;
    case Operation::ExplorerItemFolder:
      backend_->openFolder(*this, folderTarget(), u"explore");
      selectAllText();
      break;
    case Operation::SendToFileDialog:
      sendToFileDialog();
      break;
    case Operation::AddCommand:
      addSelectedCommand();
      break;
    case Operation::Reload:
      reload();
      break;
  }
}

void LauncherWindow::sendToFileDialog() {
  const UINT error = ::sendToFileDialog(folderTarget());
  if (error != 0) showCaptionError(error);
}

void LauncherWindow::moveCaretToEnd() {
  const LRESULT end = GetWindowTextLengthW(edit_);
  SendMessageW(edit_, EM_SETSEL, end, end);
  SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
}

bool LauncherWindow::enterExplorer(const std::u16string& path, const std::u16string& text) {
  if (!explorer_.enter(path, u"")) return false;
  restoreCaption();
  setEditText(text);
  return true;
}

void LauncherWindow::stepExplorerMode() {
  std::uint32_t item = 0;
  if (selectedItem(item)) {
    const std::u16string path = slashed(backend_->commandPath(item));
    if (enterExplorer(path, u"")) return;
    // A file: its folder, with its name as the filter, so that it is among
    // the rows.
    const std::size_t slash = path.rfind(u'/');
    if (slash != std::u16string::npos &&
        enterExplorer(path.substr(0, slash), path.substr(slash + 1))) {
      selectAllText();
      return;
    }
    showCaptionError(IDS_NOT_A_FOLDER);
    return;
  }
  // No row: the typed text as a path, or its longest folder part.
  const std::u16string text = slashed(editText());
  DWORD caret = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
  if (enterExplorer(text, u"")) return;
  for (std::size_t slash = text.rfind(u'/'); slash != std::u16string::npos;
       slash = slash == 0 ? std::u16string::npos : text.rfind(u'/', slash - 1)) {
    if (!enterExplorer(text.substr(0, slash), text.substr(slash + 1))) continue;
    // The caret keeps its place in what remains of the text.
    const std::size_t removed = slash + 1;
    const DWORD position = caret > removed ? static_cast<DWORD>(caret - removed) : 0;
    SendMessageW(edit_, EM_SETSEL, position, position);
    SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
    return;
  }
  showCaptionError(IDS_NOT_A_FOLDER);
}

void LauncherWindow::stepCommandLauncherMode() {
  const std::u16string path = explorer_.typedPath(editText());
  explorer_.leave();
  restoreCaption();
  setEditText(path);
  selectAllText();
}

void LauncherWindow::stepIn() {
  if (!explorer_.active()) {
    stepExplorerMode();
    return;
  }
  std::uint32_t item = 0;
  if (!selectedItem(item)) return;
  if (!enterExplorer(explorer_.resultPath(item), u"")) showCaptionError(IDS_NOT_A_FOLDER);
}

void LauncherWindow::stepOut() {
  const std::u16string text = editText();
  // In explorer mode the typed prefix stands for the root: only what
  // follows it is a path typed under the root ("tree\" typed after a
  // keyword is the root itself).
  const std::size_t start =
      explorer_.active() ? std::min(explorer_.prefix().size(), text.size()) : 0;
  if (std::any_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), isSeparator)) {
    // A typed path goes up one level: one trailing separator goes, then
    // everything after the last one that remains; that separator stays. A
    // path of one folder ("Alpha/") goes up to the root it started from.
    std::u16string up = text;
    if (isSeparator(up.back())) up.pop_back();
    const std::size_t last = up.find_last_of(u"/\\");
    if (last != std::u16string::npos && last >= start) {
      setEditText(up.substr(0, last + 1));
    } else if (explorer_.active()) {
      setEditText(up.substr(0, start));
    } else {
      showCaptionError(IDS_NO_PARENT_FOLDER);
      return;
    }
    moveCaretToEnd();
    return;
  }
  if (!explorer_.active()) {
    showCaptionError(IDS_NO_PARENT_FOLDER);
    return;
  }
  // Dropping the root's last character first: a drive ("C:") has no parent,
  // a folder right below a drive has the drive.
  std::u16string root = explorer_.root();
  if (!root.empty()) root.pop_back();
  const std::size_t slash = root.rfind(u'/');
  if (slash == std::u16string::npos) {
    showCaptionError(IDS_NO_PARENT_FOLDER);
    return;
  }
  if (explorer_.enter(root.substr(0, slash), explorer_.prefix())) restoreCaption();
  updateResults();
}

void LauncherWindow::reload() {
  explorer_.reload();
  updateResults();
}

void LauncherWindow::addSelectedCommand() {
  const std::u16string path = selectedPath();
  if (!path.empty()) backend_->addCommand(*this, path);
}
