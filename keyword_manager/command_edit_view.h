// The client area of the keyword manager's frame: dialog 129 as a child
// window, with the command list (a virtual list view: the rows' texts come
// from the editor when they are drawn, so 100 000 rows cost nothing to fill
// or sort) and the four edit fields. It is the editor's EditControls; the
// editing logic itself is CommandEditor's.
#ifndef RUVO_KEYWORD_MANAGER_COMMAND_EDIT_VIEW_H
#define RUVO_KEYWORD_MANAGER_COMMAND_EDIT_VIEW_H

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "keyword_manager/core/command_editor.h"
#include "keyword_manager/core/command_store.h"
#include "winui/dialog.h"
#include "winui/dialog_resize.h"

class CommandEditView : public winui::Dialog, public EditControls {
 public:
  explicit CommandEditView(CommandStore& store);
  ~CommandEditView() override;

  // The child dialog of parent; false when it cannot be created. Adds the
  // columns (0 at 128 pixels, 1 at 512), switches on full-row selection.
  bool create(HINSTANCE instance, HWND parent);

  CommandEditor& editor() { return editor_; }
  HWND list() const { return list_; }

  // Insert and Delete aimed at the list, then the dialog's keyboard
  // navigation; true when consumed.
  bool preTranslateMessage(MSG& msg);

  std::array<int, 4> columnWidths() const;
  void setColumnWidths(const std::array<int, 4>& widths);

  // EditControls
  void resetRows(std::size_t count) override;
  void appendRow() override;
  void refreshRow(std::size_t row) override;
  std::vector<std::size_t> selectedRows() const override;
  std::size_t selectedCount() const override;
  void selectRows(const std::vector<std::size_t>& rows) override;
  void selectOnly(std::size_t row) override;
  std::array<std::u16string, 4> editTexts() const override;
  void showInEdits(const Command* command) override;

 protected:
  bool onInit() override;
  bool onNotify(const NMHDR& header, LRESULT& result) override;

 private:
  void onGetDisplayInfo(NMLVDISPINFOW& info);

  CommandEditor editor_;
  winui::DialogResize resize_;
  HWND list_ = nullptr;
  // The text handed to the list for the cell it draws; valid until the next
  // request.
  std::wstring cell_;
};

#endif
