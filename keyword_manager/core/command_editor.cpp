#include "keyword_manager/core/command_editor.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "utility/text/char_class.h"

namespace {

const std::u16string& field(const Command& command, int column) {
  switch (column) {
    case CommandEditor::kPath:
      return command.path;
    case CommandEditor::kArgs:
      return command.args;
    case CommandEditor::kComment:
      return command.comment;
    default:
      return command.keyword;
  }
}

// The texts of one column as the sort compares them: the keyword folded to
// lower case unit by unit (the order of the case-insensitive comparison),
// the other columns as they are. They are copied side by side into one
// buffer: the sort looks at every row's text again for each unit of a
// shared beginning, and texts that lie together stay in the cache.
class ColumnKeys {
 public:
  ColumnKeys(const std::vector<CommandStore::Ref>& rows, int column) {
    std::size_t total = 0;
    for (const CommandStore::Ref& row : rows) total += field(*row, column).size();
    units_.reserve(total);
    start_.reserve(rows.size() + 1);
    for (const CommandStore::Ref& row : rows) {
      start_.push_back(units_.size());
      const std::u16string& text = field(*row, column);
      if (column == CommandEditor::kKeyword) {
        for (char16_t u : text) units_.push_back(tansy::toLowerUnit(u));
      } else {
        units_.append(text);
      }
    }
    start_.push_back(units_.size());
  }
  std::u16string_view operator[](std::uint32_t row) const {
    return std::u16string_view(units_).substr(start_[row], start_[row + 1] - start_[row]);
  }
  // The unit at depth, one more than its value so that 0 marks the end.
  std::uint32_t unit(std::uint32_t row, std::size_t depth) const {
    const std::size_t at = start_[row] + depth;
    return at < start_[row + 1] ? std::uint32_t{units_[at]} + 1 : 0;
  }

 private:
  std::u16string units_;
  std::vector<std::size_t> start_;
};

// Sorts rows by (key, row) ascending: a multikey quicksort (Bentley and
// Sedgewick), which partitions on one unit at a time and so looks at the
// long beginnings that paths share once per row instead of once per
// comparison; 100 000 paths sort several times faster than with whole-string
// comparisons. An explicit stack keeps long equal keys from nesting calls.
void sortByKey(const ColumnKeys& keys, std::vector<std::uint32_t>& order) {
  struct Task {
    std::size_t lo, hi, depth;
  };
  constexpr std::size_t kSmall = 12;
  const auto lessFrom = [&keys](std::uint32_t a, std::uint32_t b, std::size_t depth) {
    const std::u16string_view x = keys[a].substr(std::min(depth, keys[a].size()));
    const std::u16string_view y = keys[b].substr(std::min(depth, keys[b].size()));
    const int c = x.compare(y);
    return c != 0 ? c < 0 : a < b;
  };
  std::vector<Task> stack{{0, order.size(), 0}};
  while (!stack.empty()) {
    const Task task = stack.back();
    stack.pop_back();
    if (task.hi - task.lo <= kSmall) {
      std::sort(order.begin() + static_cast<std::ptrdiff_t>(task.lo),
                order.begin() + static_cast<std::ptrdiff_t>(task.hi),
                [&](std::uint32_t a, std::uint32_t b) { return lessFrom(a, b, task.depth); });
      continue;
    }
    // A beginning that every key of the range shares (the folder of many
    // paths) is stepped over at once instead of one partition per unit.
    std::size_t depth = task.depth;
    {
      const std::u16string_view first = keys[order[task.lo]];
      std::size_t shared = first.size() > depth ? first.size() - depth : 0;
      for (std::size_t i = task.lo + 1; i < task.hi && shared > 0; ++i) {
        const std::u16string_view other = keys[order[i]];
        const std::size_t n = std::min(shared, other.size() > depth ? other.size() - depth : 0);
        std::size_t k = 0;
        while (k < n && first[depth + k] == other[depth + k]) ++k;
        shared = k;
      }
      depth += shared;
    }
    // Median of three units as the pivot.
    const std::size_t mid = task.lo + (task.hi - task.lo) / 2;
    std::uint32_t a = keys.unit(order[task.lo], depth), b = keys.unit(order[mid], depth),
                  c = keys.unit(order[task.hi - 1], depth);
    const std::uint32_t pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
    // Three-way partition: [lo, lt) below, [lt, gt) equal, [gt, hi) above.
    std::size_t lt = task.lo, i = task.lo, gt = task.hi;
    while (i < gt) {
      const std::uint32_t u = keys.unit(order[i], depth);
      if (u < pivot) {
        std::swap(order[lt++], order[i++]);
      } else if (u > pivot) {
        std::swap(order[i], order[--gt]);
      } else {
        ++i;
      }
    }
    if (lt > task.lo) stack.push_back({task.lo, lt, depth});
    if (task.hi > gt) stack.push_back({gt, task.hi, depth});
    if (pivot == 0) {
      // Keys that ended here are equal: in row order.
      std::sort(order.begin() + static_cast<std::ptrdiff_t>(lt),
                order.begin() + static_cast<std::ptrdiff_t>(gt));
    } else if (gt > lt) {
      stack.push_back({lt, gt, depth + 1});
    }
  }
}

// The rows' new order: by the column's texts, rows with equal texts in the
// order they had (stable, also descending).
std::vector<std::uint32_t> sortedOrder(const std::vector<CommandStore::Ref>& rows, int column,
                                       bool descending) {
  const ColumnKeys keys(rows, column);
  std::vector<std::uint32_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0u);
  sortByKey(keys, order);
  if (!descending) return order;
  // Runs of equal texts in reverse, each in row order.
  std::vector<std::uint32_t> reversed;
  reversed.reserve(order.size());
  std::size_t end = order.size();
  while (end > 0) {
    std::size_t start = end - 1;
    while (start > 0 && keys[order[start - 1]] == keys[order[end - 1]]) --start;
    reversed.insert(reversed.end(), order.begin() + static_cast<std::ptrdiff_t>(start),
                    order.begin() + static_cast<std::ptrdiff_t>(end));
    end = start;
  }
  return reversed;
}

}  // namespace

long CommandEditor::currentRow() const {
  if (controls_.selectedCount() != 1) return -1;
  const std::vector<std::size_t> selected = controls_.selectedRows();
  return selected.size() == 1 ? static_cast<long>(selected.front()) : -1;
}

void CommandEditor::synchronise(bool onlyOnChange) {
  const long current = currentRow();
  if (onlyOnChange && current == editedRow_) return;
  const long old = editedRow_;
  editedRow_ = current;
  if (old >= 0 && static_cast<std::size_t>(old) < rows_.size()) {
    std::array<std::u16string, 4> texts = controls_.editTexts();
    store_.replace(rows_[static_cast<std::size_t>(old)], std::move(texts[0]), std::move(texts[1]),
                   std::move(texts[2]), std::move(texts[3]));
    controls_.refreshRow(static_cast<std::size_t>(old));
  }
  if (current >= 0) {
    controls_.showInEdits(&*rows_[static_cast<std::size_t>(current)]);
  } else {
    controls_.showInEdits(nullptr);
  }
}

void CommandEditor::fill() {
  synchronising_ = false;
  rows_ = store_.commands();
  editedRow_ = -1;
  controls_.resetRows(rows_.size());
  synchronising_ = true;
  synchronise(false);
}

void CommandEditor::commit() { synchronise(false); }

void CommandEditor::selectionChanged() {
  if (synchronising_) synchronise(true);
}

void CommandEditor::releaseRows() {
  synchronising_ = false;
  rows_.clear();
  editedRow_ = -1;
  controls_.resetRows(0);
  controls_.showInEdits(nullptr);
  synchronising_ = true;
}

void CommandEditor::newCommand() {
  Command command;
  command.keyword = kNewKeyword;
  rows_.push_back(store_.append(std::move(command)));
  controls_.appendRow();
  // Selecting runs the synchronisation through the list's notifications,
  // which write the row being edited back first; the explicit call covers a
  // list that tells of the change later, and does nothing otherwise.
  controls_.selectOnly(rows_.size() - 1);
  selectionChanged();
}

void CommandEditor::deleteSelected() {
  synchronising_ = false;
  const std::vector<std::size_t> selected = controls_.selectedRows();
  std::vector<CommandStore::Ref> doomed;
  doomed.reserve(selected.size());
  std::vector<char> removeRow(rows_.size(), 0);
  for (std::size_t row : selected) {
    if (row >= rows_.size()) continue;
    doomed.push_back(rows_[row]);
    removeRow[row] = 1;
  }
  store_.remove(doomed);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!removeRow[i]) rows_[kept++] = rows_[i];
  }
  rows_.resize(kept);
  controls_.resetRows(rows_.size());
  editedRow_ = -1;
  synchronising_ = true;
  synchronise(false);
}

void CommandEditor::sortBy(int column) {
  if (column < kKeyword || column > kComment) return;
  commit();
  synchronising_ = false;
  const std::vector<std::size_t> selectedBefore = controls_.selectedRows();
  // The selection follows its commands.
  std::vector<char> isSelected(rows_.size(), 0);
  for (std::size_t row : selectedBefore) {
    if (row < rows_.size()) isSelected[row] = 1;
  }
  const bool descending = column == lastSortedColumn_;
  const std::vector<std::uint32_t> order = sortedOrder(rows_, column, descending);
  lastSortedColumn_ = descending ? kNoColumn : column;

  std::vector<CommandStore::Ref> sorted;
  sorted.reserve(rows_.size());
  std::vector<std::size_t> selectedAfter;
  for (std::size_t i = 0; i < order.size(); ++i) {
    sorted.push_back(rows_[order[i]]);
    if (isSelected[order[i]]) selectedAfter.push_back(i);
  }
  rows_ = std::move(sorted);
  controls_.resetRows(rows_.size());
  controls_.selectRows(selectedAfter);
  synchronising_ = true;
  editedRow_ = currentRow();
}

const std::u16string& CommandEditor::cellText(std::size_t row, int column) const {
  return field(*rows_.at(row), column);
}

std::vector<CommandStore::Ref> CommandEditor::selectedCommands() const {
  std::vector<CommandStore::Ref> commands;
  for (std::size_t row : controls_.selectedRows()) {
    if (row < rows_.size()) commands.push_back(rows_[row]);
  }
  return commands;
}

std::vector<std::size_t> CommandEditor::selectCommands(const std::vector<CommandStore::Id>& ids) {
  std::vector<CommandStore::Id> wanted(ids);
  std::sort(wanted.begin(), wanted.end());
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (std::binary_search(wanted.begin(), wanted.end(), store_.idOf(rows_[row])))
      rows.push_back(row);
  }
  if (rows.empty()) return rows;
  controls_.selectRows(rows);
  // As in newCommand(): for a list that tells of the change later.
  selectionChanged();
  return rows;
}
