// The list and edit fields of the command view, in memory: selection and
// typed texts set by the test, notifications delivered to the editor at
// once, as the list view delivers them.
#ifndef TESTS_KEYWORD_MANAGER_CORE_FAKE_EDIT_CONTROLS_H
#define TESTS_KEYWORD_MANAGER_CORE_FAKE_EDIT_CONTROLS_H

#include <array>
#include <set>
#include <string>
#include <vector>

#include "keyword_manager/core/command_editor.h"

namespace km_test {

class FakeEditControls : public EditControls {
 public:
  CommandEditor* editor = nullptr;
  std::size_t rows = 0;
  std::set<std::size_t> selected;
  std::array<std::u16string, 4> edits;
  bool editsEnabled = false;
  std::vector<std::size_t> refreshed;

  // What a click does: the selection changes, the list tells.
  void click(std::size_t row) {
    selected = {row};
    notify();
  }
  void ctrlClick(std::size_t row) {
    selected.insert(row);
    notify();
  }
  void type(const std::u16string& keyword, const std::u16string& path, const std::u16string& args,
            const std::u16string& comment) {
    edits = {keyword, path, args, comment};
  }
  // The rows' keywords as the list shows them.
  std::vector<std::u16string> keywords() const {
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < rows; ++i)
      out.push_back(editor->cellText(i, CommandEditor::kKeyword));
    return out;
  }

  void resetRows(std::size_t count) override {
    rows = count;
    selected.clear();
    notify();
  }
  void appendRow() override { ++rows; }
  void refreshRow(std::size_t row) override { refreshed.push_back(row); }
  std::vector<std::size_t> selectedRows() const override {
    return std::vector<std::size_t>(selected.begin(), selected.end());
  }
  std::size_t selectedCount() const override { return selected.size(); }
  void selectRows(const std::vector<std::size_t>& rowsToSelect) override {
    selected = std::set<std::size_t>(rowsToSelect.begin(), rowsToSelect.end());
    notify();
  }
  void selectOnly(std::size_t row) override {
    // Deselecting and selecting are two notifications in the list view.
    selected.clear();
    notify();
    selected = {row};
    notify();
  }
  std::array<std::u16string, 4> editTexts() const override { return edits; }
  void showInEdits(const Command* command) override {
    editsEnabled = command != nullptr;
    edits = command ? std::array<std::u16string, 4>{command->keyword, command->path, command->args,
                                                    command->comment}
                    : std::array<std::u16string, 4>{};
  }

 private:
  void notify() {
    if (editor != nullptr) editor->selectionChanged();
  }
};

}  // namespace km_test

#endif
