// Small helpers over a report-view list view (several rows selectable,
// possibly virtual: LVS_OWNERDATA).
#ifndef WINUI_LIST_VIEW_H
#define WINUI_LIST_VIEW_H

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace winui {
namespace list_view {

void addColumn(HWND list, int index, const std::u16string& text, int width);
int columnWidth(HWND list, int index);
void setColumnWidth(HWND list, int index, int width);

// Ascending.
std::vector<std::size_t> selectedRows(HWND list);
std::size_t selectedCount(HWND list);
// Deselects every row.
void clearSelection(HWND list);
void select(HWND list, std::size_t row, bool focus);

// Whether a list view notification changed a row's selection: an item
// change of the selected state (one row, or all with index -1), or a range
// change of a virtual list.
bool changesSelection(const NMHDR& header);

// The text of one cell of an ordinary (not virtual) list.
std::u16string cellText(HWND list, int row, int column);

}  // namespace list_view
}  // namespace winui

#endif
