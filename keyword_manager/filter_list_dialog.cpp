#include "keyword_manager/filter_list_dialog.h"

#include <commctrl.h>

#include "keyword_manager/about_dialog.h"
#include "keyword_manager/resources/resource.h"
#include "utility/text/value_conversion.h"
#include "winui/list_view.h"
#include "winui/text.h"

namespace {

const char16_t* const kTitles[FilterListDialog::kColumns] = {
    u"DLLのパス",        u"インターフェイスID",           u"変換元Version",
    u"変換元データ形式", u"変換元データファイルパターン", u"変換先version",
    u"変換先データ形式", u"変換先データファイルパターン"};

}  // namespace

std::array<std::u16string, FilterListDialog::kColumns> FilterListDialog::rowTexts(
    const db_filter::FilterInterface& filter) {
  return {filter.dllPath,
          tansy::uintToText(filter.number, 10),
          tansy::uintToText(filter.source->type_version, 16),
          filter.source->type_name,
          db_filter::joinedPatterns(*filter.source),
          tansy::uintToText(filter.destination->type_version, 16),
          filter.destination->type_name,
          db_filter::joinedPatterns(*filter.destination)};
}

void FilterListDialog::fill() {
  HWND list = item(IDC_FILTER_LIST);
  ListView_SetExtendedListViewStyleEx(list, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  for (int column = 0; column < kColumns; ++column)
    winui::list_view::addColumn(list, column, kTitles[column], 50);
  int row = 0;
  for (const db_filter::FilterInterface& filter : filters_.interfaceTable()) {
    const auto texts = rowTexts(filter);
    LVITEMW entry{};
    entry.mask = LVIF_TEXT;
    entry.iItem = row;
    entry.pszText = const_cast<wchar_t*>(winui::wide(texts[0]));
    ListView_InsertItem(list, &entry);
    for (int column = 1; column < kColumns; ++column) {
      ListView_SetItemText(list, row, column, const_cast<wchar_t*>(winui::wide(texts[column])));
    }
    ++row;
  }
  // Each column as wide as its header text.
  for (int column = 0; column < kColumns; ++column) {
    ListView_SetColumnWidth(list, column, LVSCW_AUTOSIZE_USEHEADER);
  }
}

bool FilterListDialog::onInit() {
  resize_.init(hwnd(), {{IDC_FILTER_LIST, winui::kSizeX | winui::kSizeY}});
  resizeWith(resize_);
  fill();
  centreOnOwner(hwnd());
  return true;
}

bool FilterListDialog::onCommand(int id, int, HWND) {
  if (id != IDOK && id != IDCANCEL) return false;
  endModal(id);
  return true;
}
