#include "keyword_manager/expansion_dialog.h"

#include "keyword_manager/resources/resource.h"
#include "winui/list_view.h"
#include "winui/text.h"

namespace {

const char16_t* const kTitles[ExpansionTable::kColumns] = {
    u"キーワード", u"旧パス", u"旧引数", u"旧コメント", u"新パス", u"新引数", u"新コメント"};

}  // namespace

std::vector<std::size_t> ExpansionDialog::listedProposals() const {
  std::vector<std::size_t> indices;
  const int count = ListView_GetItemCount(list_);
  for (int row = 0; row < count; ++row) {
    LVITEMW entry{};
    entry.mask = LVIF_PARAM;
    entry.iItem = row;
    if (ListView_GetItem(list_, &entry)) indices.push_back(static_cast<std::size_t>(entry.lParam));
  }
  return indices;
}

bool ExpansionDialog::onInit() {
  list_ = item(IDC_EXPANSION_LIST);
  resize_.init(hwnd(), {{IDC_EXPANSION_LIST, winui::kSizeX | winui::kSizeY},
                        {IDC_BEFORE_GROUP, winui::kMoveY | winui::kSizeX},
                        {IDC_BEFORE_EDIT, winui::kMoveY | winui::kSizeX},
                        {IDC_AFTER_GROUP, winui::kMoveY | winui::kSizeX},
                        {IDC_AFTER_EDIT, winui::kMoveY | winui::kSizeX},
                        {IDOK, winui::kMoveX | winui::kMoveY},
                        {IDCANCEL, winui::kMoveX | winui::kMoveY}});
  resize_.keepCurrentSizeAsMinimum();
  resizeWith(resize_);
  ListView_SetExtendedListViewStyleEx(list_, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  for (int column = 0; column < ExpansionTable::kColumns; ++column) {
    winui::list_view::addColumn(list_, column, kTitles[column], 80);
  }
  fill();
  return true;
}

void ExpansionDialog::fill() {
  synchronising_ = false;
  for (std::size_t index = 0; index < table_.size(); ++index) {
    const auto cells = table_.cells(index);
    LVITEMW entry{};
    entry.mask = LVIF_TEXT | LVIF_PARAM;
    entry.iItem = static_cast<int>(index);
    entry.lParam = static_cast<LPARAM>(index);
    entry.pszText = const_cast<wchar_t*>(winui::wide(cells[0]));
    const int row = ListView_InsertItem(list_, &entry);
    for (int column = 1; column < ExpansionTable::kColumns; ++column) {
      ListView_SetItemText(list_, row, column, const_cast<wchar_t*>(winui::wide(cells[column])));
    }
  }
  synchronising_ = true;
  showSelection(true);
}

void ExpansionDialog::showSelection(bool force) {
  long current = -1;
  if (winui::list_view::selectedCount(list_) == 1) {
    LVITEMW entry{};
    entry.mask = LVIF_PARAM;
    entry.iItem = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    if (ListView_GetItem(list_, &entry)) current = static_cast<long>(entry.lParam);
  }
  if (!force && current == shown_) return;
  shown_ = current;
  if (current >= 0) {
    const auto index = static_cast<std::size_t>(current);
    SetDlgItemTextW(hwnd(), IDC_BEFORE_EDIT, winui::wide(table_.beforeText(index)));
    SetDlgItemTextW(hwnd(), IDC_AFTER_EDIT, winui::wide(table_.afterText(index)));
  } else {
    SetDlgItemTextW(hwnd(), IDC_BEFORE_EDIT, L"");
    SetDlgItemTextW(hwnd(), IDC_AFTER_EDIT, L"");
  }
}

void ExpansionDialog::deleteSelectedRows() {
  synchronising_ = false;
  // The rows close up behind a deleted one: the next selected row is looked
  // for from just before the deleted place.
  int row = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
  while (row != -1) {
    ListView_DeleteItem(list_, row);
    row = ListView_GetNextItem(list_, row - 1, LVNI_SELECTED);
  }
  synchronising_ = true;
  showSelection(true);
}

int CALLBACK ExpansionDialog::compareRows(LPARAM a, LPARAM b, LPARAM dialog) {
  const auto* self = reinterpret_cast<const ExpansionDialog*>(dialog);
  const int order = self->table_.compare(self->sortColumn_, static_cast<std::size_t>(a),
                                         static_cast<std::size_t>(b));
  return self->sortDescending_ ? -order : order;
}

void ExpansionDialog::sortBy(int column) {
  if (column < 0 || column >= ExpansionTable::kColumns) return;
  sortDescending_ = table_.sortDescending(column);
  sortColumn_ = column;
  synchronising_ = false;
  ListView_SortItems(list_, compareRows, reinterpret_cast<LPARAM>(this));
  synchronising_ = true;
  showSelection(true);
}

void ExpansionDialog::accept() {
  table_.apply(store_, listedProposals());
  endModal(IDOK);
}

bool ExpansionDialog::onNotify(const NMHDR& header, LRESULT&) {
  if (header.hwndFrom != list_) return false;
  switch (header.code) {
    case LVN_ITEMCHANGED:
      if (synchronising_ && winui::list_view::changesSelection(header)) showSelection(false);
      return true;
    case LVN_KEYDOWN:
      if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE) deleteSelectedRows();
      return true;
    case LVN_COLUMNCLICK:
      sortBy(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
      return true;
    default:
      return false;
  }
}

bool ExpansionDialog::onCommand(int id, int, HWND) {
  if (id == IDOK) {
    accept();
    return true;
  }
  if (id == IDCANCEL) {
    endModal(IDCANCEL);
    return true;
  }
  return false;
}
