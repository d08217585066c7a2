#include "winui/list_view.h"

#include <commctrl.h>

#include "winui/text.h"

namespace winui {
namespace list_view {

void addColumn(HWND list, int index, const std::u16string& text, int width) {
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.fmt = LVCFMT_LEFT;
  column.cx = width;
  column.iSubItem = index;
  column.pszText = const_cast<wchar_t*>(wide(text));
  ListView_InsertColumn(list, index, &column);
}

int columnWidth(HWND list, int index) { return ListView_GetColumnWidth(list, index); }

void setColumnWidth(HWND list, int index, int width) {
  ListView_SetColumnWidth(list, index, width);
}

std::vector<std::size_t> selectedRows(HWND list) {
  std::vector<std::size_t> rows;
  const std::size_t count = selectedCount(list);
  rows.reserve(count);
  for (int row = ListView_GetNextItem(list, -1, LVNI_SELECTED); row >= 0 && rows.size() < count;
       row = ListView_GetNextItem(list, row, LVNI_SELECTED)) {
    rows.push_back(static_cast<std::size_t>(row));
  }
  return rows;
}

std::size_t selectedCount(HWND list) {
  const UINT count = ListView_GetSelectedCount(list);
  return static_cast<std::size_t>(count);
}

void clearSelection(HWND list) {
  // Changing the state of "all rows" (-1) visits every row of a virtual
  // list, some 100 ms for 100 000 rows; the few rows that are selected or
  // focused are cleared one by one instead, unless there are many.
  constexpr std::size_t kOneByOne = 256;
  const std::size_t selected = selectedCount(list);
  if (selected > kOneByOne) {
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    return;
  }
  for (std::size_t row : selectedRows(list))
    ListView_SetItemState(list, static_cast<int>(row), 0, LVIS_SELECTED);
  const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
  if (focused >= 0) ListView_SetItemState(list, focused, 0, LVIS_FOCUSED);
}

void select(HWND list, std::size_t row, bool focus) {
  const UINT state = LVIS_SELECTED | (focus ? LVIS_FOCUSED : 0u);
  ListView_SetItemState(list, static_cast<int>(row), state, state);
}

bool changesSelection(const NMHDR& header) {
  if (header.code == LVN_ODSTATECHANGED) {
    const auto& change = reinterpret_cast<const NMLVODSTATECHANGE&>(header);
    return ((change.uOldState ^ change.uNewState) & LVIS_SELECTED) != 0;
  }
  if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    return (change.uChanged & LVIF_STATE) != 0 &&
           ((change.uOldState ^ change.uNewState) & LVIS_SELECTED) != 0;
  }
  return false;
}

std::u16string cellText(HWND list, int row, int column) {
  std::u16string text(512, u'\0');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = reinterpret_cast<wchar_t*>(&text[0]);
  item.cchTextMax = static_cast<int>(text.size());
  const LRESULT length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                      reinterpret_cast<LPARAM>(&item));
  text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return text;
}

}  // namespace list_view
}  // namespace winui
