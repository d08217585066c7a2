// Dialog 231, "ショートカットの展開": one row per proposal, the selected one's
// path and args before and after the change, Delete to drop the rows the
// user does not want, a click on a header to sort. "変換実行" writes the
// proposals still listed into the database; "キャンセル" (or Escape)
// changes nothing. Resizable, never smaller than it opens.
#ifndef RUVO_KEYWORD_MANAGER_EXPANSION_DIALOG_H
#define RUVO_KEYWORD_MANAGER_EXPANSION_DIALOG_H

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <vector>

#include "keyword_manager/core/command_store.h"
#include "keyword_manager/core/shortcut_expansion.h"
#include "winui/dialog.h"
#include "winui/dialog_resize.h"

class ExpansionDialog : public winui::Dialog {
 public:
  ExpansionDialog(ExpansionTable& table, CommandStore& store) : table_(table), store_(store) {}
  ~ExpansionDialog() override { destroy(); }

  // The proposals of the rows in the list, in row order.
  std::vector<std::size_t> listedProposals() const;

 protected:
  bool onInit() override;
  bool onCommand(int id, int code, HWND control) override;
  bool onNotify(const NMHDR& header, LRESULT& result) override;

 private:
  void fill();
  // Shows the single selected row's fields, or empties them for none or
  // several; always when forced, else only when the selection moved.
  void showSelection(bool force);
  void deleteSelectedRows();
  void sortBy(int column);
  void accept();
  static int CALLBACK compareRows(LPARAM a, LPARAM b, LPARAM dialog);

  ExpansionTable& table_;
  CommandStore& store_;
  winui::DialogResize resize_;
  HWND list_ = nullptr;
  // The proposal shown in the two fields, -1 for none.
  long shown_ = -1;
  bool synchronising_ = false;
  int sortColumn_ = 0;
  bool sortDescending_ = false;
};

#endif
