// The editing logic of the command list: which row each command is shown
// in, the row being edited in the four edit fields, and when those fields
// are written back to the database. The window's list and edit controls sit
// behind EditControls, so the logic runs (and is tested) without a window.
//
// Edits reach the database only when the single selection leaves a row or
// when commit() runs: nothing is written while the user types. Sorting the
// rows never reorders the database.
#ifndef RUVO_KEYWORD_MANAGER_CORE_COMMAND_EDITOR_H
#define RUVO_KEYWORD_MANAGER_CORE_COMMAND_EDITOR_H

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "command_db/command.h"
#include "keyword_manager/core/command_store.h"

// The controls as the editor sees them. The list is virtual: it asks the
// editor for the text of the rows it shows (CommandEditor::cellText).
class EditControls {
 public:
  // The list has count rows from now on, none of them selected, and
  // repaints.
  virtual void resetRows(std::size_t count) = 0;
  // One row more at the end; the selection stays.
  virtual void appendRow() = 0;
  // The row's cells changed.
  virtual void refreshRow(std::size_t row) = 0;
  // Ascending.
  virtual std::vector<std::size_t> selectedRows() const = 0;
  virtual std::size_t selectedCount() const = 0;
  // Exactly these rows selected (focus on the first), as after a sort that
  // moved them.
  virtual void selectRows(const std::vector<std::size_t>& rows) = 0;
  // Only this row selected and focused, and scrolled into view.
  virtual void selectOnly(std::size_t row) = 0;
  // Keyword, path, args, comment, as typed.
  virtual std::array<std::u16string, 4> editTexts() const = 0;
  // Shows the command in the enabled fields and labels; null disables them
  // and empties the fields.
  virtual void showInEdits(const Command* command) = 0;

 protected:
  ~EditControls() = default;
};

class CommandEditor {
 public:
  enum Column { kKeyword = 0, kPath = 1, kArgs = 2, kComment = 3 };
  static constexpr int kNoColumn = -1;
  static constexpr char16_t kNewKeyword[] = u"新規コマンド";

  CommandEditor(CommandStore& store, EditControls& controls) : store_(store), controls_(controls) {}
  CommandEditor(const CommandEditor&) = delete;
  CommandEditor& operator=(const CommandEditor&) = delete;

  // Rebuilds the rows from the database, in list order; the sort column is
  // kept.
  void fill();
  // Writes the edited row back and shows the current one anew.
  void commit();
  // The list told of a change of selection.
  void selectionChanged();
  // Drops every row, without writing anything back: for before the database
  // is replaced as a whole or the window closes (after a commit).
  void releaseRows();

  // Appends "新規コマンド" to the database and the list and selects it.
  void newCommand();
  // Removes the selected rows' commands; the edits of a removed row are
  // dropped.
  void deleteSelected();
  // A click on a column header: descending when the column was the last one
  // sorted (which then is none), else ascending.
  void sortBy(int column);

  std::size_t rowCount() const { return rows_.size(); }
  const std::u16string& cellText(std::size_t row, int column) const;
  CommandStore::Ref rowCommand(std::size_t row) const { return rows_.at(row); }
  // The commands of the selected rows, in row order.
  std::vector<CommandStore::Ref> selectedCommands() const;
  // Selects exactly the rows that show these commands (ids of commands no
  // longer in the database are passed over), the focus on the first; the
  // row being edited is written back as on any change of selection. The
  // rows selected, ascending; with none, the selection stays as it was.
  std::vector<std::size_t> selectCommands(const std::vector<CommandStore::Id>& ids);
  // -1 for none.
  long editedRow() const { return editedRow_; }
  int lastSortedColumn() const { return lastSortedColumn_; }
  bool synchronising() const { return synchronising_; }

 private:
  long currentRow() const;
  // Writes the edited row back and shows the current row; when onlyOnChange,
  // nothing happens while the current row is the edited one.
  void synchronise(bool onlyOnChange);

  CommandStore& store_;
  EditControls& controls_;
  std::vector<CommandStore::Ref> rows_;
  long editedRow_ = -1;
  bool synchronising_ = true;
  int lastSortedColumn_ = kKeyword;
};

#endif
