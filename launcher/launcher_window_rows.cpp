// The launcher window's result list: filling it from the search, the row
// icons and tooltips, moving the selection, running the selected row; and
// the alternate message maps of the subclassed edit box and list.
#include "launcher/launcher_window.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>

#include "winui/text.h"

namespace {

constexpr UINT_PTR kRowToolId = 1;
// The tooltip request's buffer holds 80 characters, one of them the end.
constexpr std::size_t kTooltipChars = 79;

}  // namespace

std::u16string LauncherWindow::editText() const { return winui::windowText(edit_); }

std::size_t LauncherWindow::rowCount() const {
  const LRESULT count = SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0);
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

int LauncherWindow::selectedRow() const {
  return static_cast<int>(
      SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
}

bool LauncherWindow::selectedItem(std::uint32_t& item) const {
  const int row = selectedRow();
  if (row < 0) return false;
  LVITEMW data{};
  data.mask = LVIF_PARAM;
  data.iItem = row;
  if (!ListView_GetItem(list_, &data)) return false;
  item = static_cast<std::uint32_t>(data.lParam);
  return true;
}

void LauncherWindow::createImageList() {
  images_ = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, rowLimit(), 1);
  ListView_SetImageList(list_, images_, LVSIL_SMALL);
}

void LauncherWindow::updateResults() {
  const std::u16string text = editText();
  if (!explorer_.active()) {
    // A separator typed right after a keyword whose command is a folder
    // enters that folder, the whole text standing for it. A pasted text
    // that ends in one (longer by more than one) does not.
    std::uint32_t item = 0;
    if (text.size() == lastTextLength_ + 1 && (text.back() == u'\\' || text.back() == u'/') &&
        selectedItem(item) && explorer_.enter(backend_->commandPath(item), text)) {
      restoreCaption();
    }
  } else if (text.compare(0, explorer_.prefix().size(), explorer_.prefix()) != 0) {
    // The prefix was edited away (a shorter text differs too).
    explorer_.leave();
    restoreCaption();
  }
  lastTextLength_ = text.size();

  if (explorer_.active()) {
    explorer_.filter(text);
    fillExplorerRows(true);
    return;
  }
  fillRows(backend_->search(text));
}

namespace {

bool sameRows(const std::vector<ResultRow>& a, const std::vector<ResultRow>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const ResultRow& x, const ResultRow& y) {
                      return x.item == y.item && x.text == y.text && x.iconPath == y.iconPath;
                    });
}

}  // namespace

void LauncherWindow::fillExplorerRows(bool fresh) {
  if (hwnd() == nullptr || !explorer_.active()) return;
  std::vector<ResultRow> rows = explorer_.rows();
  if (fresh) {
    fillRows(std::move(rows));
    return;
  }
  // Answers come while the user moves through the rows: most of them
  // change nothing that is shown, and a refill must not move the
  // selection under the user's hands (Down, then Enter, opens the row
  // chosen).
  if (sameRows(rows, rows_)) return;
  std::size_t select = 0;
  const int selected = selectedRow();
  if (selected >= 0 && static_cast<std::size_t>(selected) < rows_.size()) {
    const std::u16string& path = rows_[static_cast<std::size_t>(selected)].iconPath;
    const auto kept = std::find_if(rows.begin(), rows.end(),
                                   [&](const ResultRow& row) { return row.iconPath == path; });
    if (kept != rows.end()) select = static_cast<std::size_t>(kept - rows.begin());
  }
  fillRows(std::move(rows), select);
}

void LauncherWindow::fillRows(std::vector<ResultRow> rows, std::size_t select) {
  const std::size_t before = rowCount();
  // Every fill asks the drives' power afresh: a drive asleep at the last
  // keystroke may be awake now.
  icons_.beginFill(backend_->setting().noLoadIcon_SuspendDisk);
  const std::size_t limit = static_cast<std::size_t>(rowLimit());
  if (rows.size() > limit) rows.resize(limit);
  // Shrink while the old rows still exist: the row height is measured on
  // item 0.
  if (rows.size() < before) layoutForRows(rows.size());

  // One repaint for the whole refill instead of one per row.
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  clearRows();
  rows_ = std::move(rows);
  iconShown_.assign(rows_.size(), false);
  for (std::size_t i = 0; i < rows_.size(); ++i) addRow(i, rows_[i]);
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);

  if (rows_.size() > before) layoutForRows(rows_.size());
  if (!rows_.empty()) {
    const int row = select < rows_.size() ? static_cast<int>(select) : 0;
    ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list_, row, FALSE);
  }
}

void LauncherWindow::clearRows() {
  ListView_DeleteAllItems(list_);
  if (tooltip_ == nullptr) return;
  // Every tool of an earlier update goes, so that no row keeps a tooltip of
  // a command it no longer shows.
  for (LRESULT count = SendMessageW(tooltip_, TTM_GETTOOLCOUNT, 0, 0); count > 0; --count) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    if (!SendMessageW(tooltip_, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool))) break;
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void LauncherWindow::addRow(std::size_t index, const ResultRow& row) {
  const int position = static_cast<int>(index);
  if (images_ != nullptr && ImageList_GetImageCount(images_) <= position) {
    ImageList_SetImageCount(images_, position + 1);
  }

  // The row's icon (image i of row i) is put in place when the list first
  // draws the row (rowIcon): asking the shell for the icons of a thousand
  // rows, most of them never on the screen, would stall every keystroke.
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = position;
  item.pszText = const_cast<wchar_t*>(winui::wide(row.text));
  item.iImage = I_IMAGECALLBACK;
  item.lParam = static_cast<LPARAM>(row.item);
  const int inserted = ListView_InsertItem(list_, &item);

  if (tooltip_ == nullptr || row.comment.empty() || inserted < 0) return;
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = list_;
  tool.uId = kRowToolId;
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  tool.lParam = static_cast<LPARAM>(row.item);
  ListView_GetItemRect(list_, inserted, &tool.rect, LVIR_BOUNDS);
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

int LauncherWindow::rowIcon(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || images_ == nullptr) return -1;
  if (!iconShown_[row]) {
    iconShown_[row] = true;
    const ResultRow& shown = rows_[row];
    HICON icon = shown.iconPath.empty() ? nullptr : icons_.iconFor(shown.iconPath);
    ImageList_ReplaceIcon(images_, row, icon != nullptr ? icon : defaultIcon_);
  }
  return row;
}

std::optional<std::u16string> LauncherWindow::rowPath(int row) const {
  LVITEMW data{};
  data.mask = LVIF_PARAM;
  data.iItem = row;
  if (row < 0 || !ListView_GetItem(list_, &data)) return std::nullopt;
  const std::uint32_t item = static_cast<std::uint32_t>(data.lParam);
  const std::u16string path =
      explorer_.active() ? explorer_.resultPath(item) : backend_->commandPath(item);
  if (path.empty()) return std::nullopt;
  return path;
}

void LauncherWindow::dragFromList(LPARAM point) {
  const POINT press{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
  const DWORD effect = dragRowOut(
      hwnd(), list_, press, [this](int row) { return rowPath(row); }, dragSource_, dragOut_);
  if (effect == DROPEFFECT_NONE) return;
  // Dropped somewhere: the next keystroke starts a new text.
  selectAllText();
  SetFocus(edit_);
}

void LauncherWindow::onTooltipText(NMTTDISPINFOW& info) const {
  const std::uint32_t item = static_cast<std::uint32_t>(info.lParam);
  info.szText[0] = L'\0';
  for (const ResultRow& row : rows_) {
    if (row.item != item) continue;
    const std::size_t length = std::min(row.comment.size(), kTooltipChars);
    std::copy_n(row.comment.data(), length, reinterpret_cast<char16_t*>(info.szText));
    info.szText[length] = L'\0';
    break;
  }
  info.lpszText = info.szText;
  info.hinst = nullptr;
}

void LauncherWindow::moveSelection(int step) {
  const int count = static_cast<int>(rowCount());
  const int selected = selectedRow();
  int target = -1;
  if (step < 0) {
    if (selected > 0) target = selected - 1;
  } else if (selected < 0) {
    if (count > 0) target = 0;
  } else if (selected + 1 < count) {
    target = selected + 1;
  }
  if (target < 0) return;
  ListView_SetItemState(list_, target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(list_, target, FALSE);
}

void LauncherWindow::runSelected(bool withHistory) {
  std::uint32_t item = 0;
  if (!selectedItem(item)) return;
  if (explorer_.active()) {
    const std::u16string path = explorer_.resultPath(item);
    if (!path.empty()) backend_->runPath(*this, path);
  } else {
    backend_->runCommand(*this, item, withHistory, editText());
  }
  selectAllText();
}

std::u16string LauncherWindow::selectedPath() const {
  std::uint32_t item = 0;
  if (!selectedItem(item)) return {};
  return explorer_.active() ? explorer_.resultPath(item) : backend_->commandPath(item);
}

void LauncherWindow::setEditText(const std::u16string& text) {
  // The edit box announces a change only when the text changes; the
  // operations want the update either way.
  if (editText() == text) {
    updateResults();
    return;
  }
  SetWindowTextW(edit_, winui::wide(text));
}

void LauncherWindow::selectAllText() {
  SendMessageW(edit_, EM_SETSEL, 0, -1);
  SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
}

bool LauncherWindow::onAltMessage(int mapId, HWND control, UINT message, WPARAM wParam,
                                  LPARAM lParam, LRESULT& result) {
  result = 0;
  if (mapId == kEditMap) return onEditMessage(message, wParam, lParam, result);
  if (mapId == kListMap) return onListMessage(message, wParam, lParam, result);
  return false;
}

bool LauncherWindow::onEditMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message != WM_KEYDOWN) return false;
  if (wParam == VK_UP || wParam == VK_DOWN) {
    SendMessageW(hwnd(), WM_KEYDOWN, wParam, lParam);
    return true;
  }
  return wParam != VK_PROCESSKEY && dispatchKey(static_cast<unsigned>(wParam));
}

bool LauncherWindow::onListMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_SIZE:
      result = listSubclass_.callDefault(message, wParam, lParam);
      fitColumn();
      return true;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header == nullptr || header->hwndFrom != tooltip_ || header->code != TTN_GETDISPINFOW ||
          header->idFrom != kRowToolId) {
        return false;
      }
      onTooltipText(*reinterpret_cast<NMTTDISPINFOW*>(lParam));
      return true;
    }
    case WM_LBUTTONDBLCLK:
      result = listSubclass_.callDefault(message, wParam, lParam);
      runSelected(false);
      return true;
    case WM_LBUTTONDOWN:
      // A row may be dragged out into another program; either way the
      // list then takes the press as usual.
      dragFromList(lParam);
      return false;
    default:
      return false;
  }
}
