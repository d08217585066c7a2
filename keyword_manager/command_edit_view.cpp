#include "keyword_manager/command_edit_view.h"

#include <commctrl.h>

#include <algorithm>

#include "keyword_manager/resources/resource.h"
#include "winui/list_view.h"
#include "winui/text.h"

namespace {

constexpr int kEditIds[4] = {IDC_KEYWORD_EDIT, IDC_PATH_EDIT, IDC_ARGS_EDIT, IDC_COMMENT_EDIT};
constexpr int kLabelIds[4] = {IDC_KEYWORD_LABEL, IDC_PATH_LABEL, IDC_ARGS_LABEL, IDC_COMMENT_LABEL};
const char16_t* const kColumnTitles[4] = {u"キーワード", u"パス", u"引数", u"コメント"};

}  // namespace

CommandEditView::CommandEditView(CommandStore& store) : editor_(store, *this) {}

CommandEditView::~CommandEditView() { destroy(); }

bool CommandEditView::create(HINSTANCE instance, HWND parent) {
  return winui::Dialog::create(instance, IDD_COMMAND_EDIT, parent) != nullptr;
}

bool CommandEditView::onInit() {
  list_ = item(IDC_COMMAND_LIST);
  std::vector<winui::ResizeRule> rules{{IDC_COMMAND_LIST, winui::kSizeX | winui::kSizeY}};
  for (int id : kLabelIds) rules.push_back({id, winui::kMoveY});
  for (int id : kEditIds) rules.push_back({id, winui::kMoveY | winui::kSizeX});
  // A child form: no sizing frame of its own.
  resize_.init(hwnd(), rules, WS_CLIPCHILDREN);
  resizeWith(resize_);

  for (int column = 0; column < 4; ++column)
    winui::list_view::addColumn(list_, column, kColumnTitles[column], 100);
  winui::list_view::setColumnWidth(list_, 0, 128);
  winui::list_view::setColumnWidth(list_, 1, 512);
  ListView_SetExtendedListViewStyleEx(list_, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  showInEdits(nullptr);
  return true;
}

bool CommandEditView::preTranslateMessage(MSG& msg) {
  if (hwnd() == nullptr) return false;
  if (msg.message == WM_KEYDOWN && msg.hwnd == list_) {
    if (msg.wParam == VK_INSERT) {
      editor_.newCommand();
      return true;
    }
    if (msg.wParam == VK_DELETE) {
      editor_.deleteSelected();
      return true;
    }
  }
  return isDialogMessage(msg);
}

bool CommandEditView::onNotify(const NMHDR& header, LRESULT& result) {
  if (header.hwndFrom != list_) return false;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      onGetDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
      result = 0;
      return true;
    case LVN_COLUMNCLICK:
      editor_.sortBy(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
      result = 0;
      return true;
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED:
      if (winui::list_view::changesSelection(header)) editor_.selectionChanged();
      result = 0;
      return true;
    default:
      return false;
  }
}

void CommandEditView::onGetDisplayInfo(NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) return;
  item.pszText[0] = L'\0';
  if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= editor_.rowCount()) return;
  const std::u16string& text =
      editor_.cellText(static_cast<std::size_t>(item.iItem), item.iSubItem);
  const std::size_t n =
      std::min<std::size_t>(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), item.pszText);
  item.pszText[n] = L'\0';
}

std::array<int, 4> CommandEditView::columnWidths() const {
  std::array<int, 4> widths{};
  for (int i = 0; i < 4; ++i) widths[i] = winui::list_view::columnWidth(list_, i);
  return widths;
}

void CommandEditView::setColumnWidths(const std::array<int, 4>& widths) {
  for (int i = 0; i < 4; ++i) winui::list_view::setColumnWidth(list_, i, widths[i]);
}

void CommandEditView::resetRows(std::size_t count) {
  winui::list_view::clearSelection(list_);
  // Setting the count costs time in proportion to it even when it stays (a
  // sort): then the rows are only drawn anew.
  if (static_cast<std::size_t>(ListView_GetItemCount(list_)) != count) {
    ListView_SetItemCountEx(list_, static_cast<int>(count), 0);
  }
  InvalidateRect(list_, nullptr, TRUE);
}

void CommandEditView::appendRow() {
  const int count = ListView_GetItemCount(list_);
  ListView_SetItemCountEx(list_, count + 1, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

void CommandEditView::refreshRow(std::size_t row) {
  ListView_RedrawItems(list_, static_cast<int>(row), static_cast<int>(row));
}

std::vector<std::size_t> CommandEditView::selectedRows() const {
  return winui::list_view::selectedRows(list_);
}

std::size_t CommandEditView::selectedCount() const {
  return winui::list_view::selectedCount(list_);
}

void CommandEditView::selectRows(const std::vector<std::size_t>& rows) {
  winui::list_view::clearSelection(list_);
  for (std::size_t i = 0; i < rows.size(); ++i) winui::list_view::select(list_, rows[i], i == 0);
}

void CommandEditView::selectOnly(std::size_t row) {
  winui::list_view::clearSelection(list_);
  winui::list_view::select(list_, row, true);
  ListView_EnsureVisible(list_, static_cast<int>(row), FALSE);
}

std::array<std::u16string, 4> CommandEditView::editTexts() const {
  std::array<std::u16string, 4> texts;
  for (int i = 0; i < 4; ++i) texts[i] = winui::windowText(item(kEditIds[i]));
  return texts;
}

void CommandEditView::showInEdits(const Command* command) {
  const std::u16string* fields[4] = {nullptr, nullptr, nullptr, nullptr};
  if (command != nullptr) {
    fields[0] = &command->keyword;
    fields[1] = &command->path;
    fields[2] = &command->args;
    fields[3] = &command->comment;
  }
  for (int i = 0; i < 4; ++i) {
    const BOOL enable = command != nullptr ? TRUE : FALSE;
    EnableWindow(item(kLabelIds[i]), enable);
    EnableWindow(item(kEditIds[i]), enable);
    SetWindowTextW(item(kEditIds[i]), fields[i] != nullptr ? winui::wide(*fields[i]) : L"");
  }
}
