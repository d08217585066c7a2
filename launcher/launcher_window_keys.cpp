// The launcher window's key operations: a key-down is offered to the active
// key table before the dialog manager sees it, and a binding that matched
// consumes the key whatever its operation did. Otherwise an Enter bound to
// an operation that cannot run would reach the dialog manager as IDOK and
// run the selected command, and Tab would move the focus out of the edit
// box.
#include "launcher/launcher_window.h"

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

}  // namespace

bool LauncherWindow::dispatchKey(unsigned virtualKey) {
  const KeyBinding* binding =
      findBinding(backend_->setting().activeKeyTable, pressedStroke(virtualKey), false);
  if (binding == nullptr) return false;
  runOperation(binding->opType);
  return true;
}

std::u16string LauncherWindow::folderTarget() const {
  std::uint32_t item = 0;
  if (selectedItem(item)) return backend_->commandPath(item);
  return editText();
}

void LauncherWindow::runOperation(Operation op) {
  switch (op) {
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
    case Operation::StepOut:
      // A keyword alone has no folder to step out of.
      showCaptionError(IDS_NO_PARENT_FOLDER);
      break;
    case Operation::StepExplorerMode:
    case Operation::StepIn:
      showCaptionError(IDS_NOT_A_FOLDER);
      break;
    case Operation::SendToFileDialog:
      showCaptionError(IDS_NO_FILE_DIALOG);
      break;
    case Operation::StepCommandLauncherMode:
    case Operation::AddCommand:
    case Operation::Reload:
      // Explorer mode only; the key table never offers them here.
      break;
  }
}
