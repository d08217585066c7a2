#include "launcher/periphery/add_command_dialog.h"

#include <algorithm>
#include <utility>

#include "launcher/resources/resource.h"
#include "utility/system/version_info.h"
#include "winui/text.h"

namespace {

void addChoice(HWND combo, const std::u16string& text) {
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(winui::wide(text)));
}

}  // namespace

VersionReader systemVersionReader() {
  return [](const std::u16string& path) -> std::optional<std::vector<VersionStrings>> {
    try {
      const tansy::VersionInfo info(path);
      std::vector<VersionStrings> translations;
      for (std::size_t i = 0; i < info.translationCount(); ++i) {
        const std::u16string translation = info.translationText(i);
        translations.push_back({info.queryString(translation, u"FileDescription"),
                                info.queryString(translation, u"Comments")});
      }
      return translations;
    } catch (...) {
      // No resource, no translation table, a file that cannot be read: the
      // proposal stays with the name, and nobody is told.
      return std::nullopt;
    }
  };
}

AddCommandDialog::AddCommandDialog(std::u16string path, VersionReader readVersion)
    : path_(std::move(path)), readVersion_(std::move(readVersion)) {}

AddCommandDialog::~AddCommandDialog() { destroy(); }

bool AddCommandDialog::run(HINSTANCE instance, HWND owner) {
  const INT_PTR result = runModal(instance, IDD_ADD_COMMAND, owner);
  // A dialog that went with its owner ended without anybody pressing OK.
  return result == IDOK && (owner == nullptr || IsWindow(owner));
}

bool AddCommandDialog::onCommand(int id, int, HWND) {
  if (id == IDOK) {
    onOk();
    return true;
  }
  if (id == IDCANCEL) {
    endModal(IDCANCEL);
    return true;
  }
  return false;
}

bool AddCommandDialog::onMessage(UINT message, WPARAM, LPARAM lParam, LRESULT&) {
  if (message != WM_GETMINMAXINFO) return false;
  onMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
  return true;
}

bool AddCommandDialog::onInit() {
  centreOnOwner();
  resize_.init(hwnd(),
               {{IDC_ADD_KEYWORD, winui::kSizeX},
                {IDC_ADD_PATH, winui::kSizeX},
                {IDC_ADD_ARGS, winui::kSizeX},
                {IDC_ADD_COMMENT, winui::kSizeX},
                {IDOK, winui::kMoveX},
                {IDCANCEL, winui::kMoveX}},
               WS_CLIPCHILDREN);
  resizeWith(resize_);

  const CommandProposal proposal = proposeCommand(path_, readVersion_);
  command_ = proposal.command;
  SetDlgItemTextW(hwnd(), IDC_ADD_KEYWORD, winui::wide(command_.keyword));
  SetDlgItemTextW(hwnd(), IDC_ADD_PATH, winui::wide(command_.path));
  SetDlgItemTextW(hwnd(), IDC_ADD_ARGS, winui::wide(command_.args));
  SetDlgItemTextW(hwnd(), IDC_ADD_COMMENT, winui::wide(command_.comment));
  HWND keyword = item(IDC_ADD_KEYWORD);
  for (const std::u16string& choice : proposal.keywordChoices) addChoice(keyword, choice);
  if (proposal.keywordSelection >= 0) {
    SendMessageW(keyword, CB_SETCURSEL, static_cast<WPARAM>(proposal.keywordSelection), 0);
  }
  HWND comment = item(IDC_ADD_COMMENT);
  for (const std::u16string& choice : proposal.commentChoices) addChoice(comment, choice);
  if (proposal.commentSelection >= 0) {
    SendMessageW(comment, CB_SETCURSEL, static_cast<WPARAM>(proposal.commentSelection), 0);
  }
  return true;
}

void AddCommandDialog::onOk() {
  command_.keyword = winui::windowText(item(IDC_ADD_KEYWORD));
  command_.path = winui::windowText(item(IDC_ADD_PATH));
  command_.args = winui::windowText(item(IDC_ADD_ARGS));
  command_.comment = winui::windowText(item(IDC_ADD_COMMENT));
  endModal(IDOK);
}

void AddCommandDialog::onMinMaxInfo(MINMAXINFO& info) const {
  RECT window{};
  RECT ok{};
  RECT cancel{};
  if (!GetWindowRect(hwnd(), &window) || !GetWindowRect(item(IDOK), &ok) ||
      !GetWindowRect(item(IDCANCEL), &cancel)) {
    return;
  }
  // The height stays; the width never hides the buttons, which follow the
  // right edge.
  const LONG height = window.bottom - window.top;
  info.ptMinTrackSize.y = height;
  info.ptMaxTrackSize.y = height;
  info.ptMinTrackSize.x = (window.right - ok.left) + (window.right - cancel.right);
}

void AddCommandDialog::centreOnOwner() {
  RECT dialog{};
  GetWindowRect(hwnd(), &dialog);
  HWND owner = GetWindow(hwnd(), GW_OWNER);
  RECT area{};
  if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) {
    GetWindowRect(owner, &area);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  const LONG width = dialog.right - dialog.left;
  const LONG height = dialog.bottom - dialog.top;
  LONG left = area.left + ((area.right - area.left) - width) / 2;
  LONG top = area.top + ((area.bottom - area.top) - height) / 2;
  // Kept on the owner's monitor, whole where it fits.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoW(MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    left = std::max(work.left, std::min(left, work.right - width));
    top = std::max(work.top, std::min(top, work.bottom - height));
  }
  SetWindowPos(hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool addCommandForPath(HINSTANCE instance, HWND owner, const std::u16string& path,
                       AddCommandSink& sink, VersionReader readVersion) {
  AddCommandDialog dialog(path, std::move(readVersion));
  if (!dialog.run(instance, owner)) return false;
  sink.addCommand(dialog.command());
  sink.saveAfterAdd();
  return true;
}
