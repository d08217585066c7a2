// The keywords whose folded form (command_db/kana_fold.h) differs from the
// lower-cased keyword itself, with that form: what the search's fifth stage
// compares folded text with. Kept in memory only, never written to a file.
// Most databases hold few such keywords, so the table is small; every other
// keyword is its own folded form.
#ifndef RUVO_COMMAND_DB_FOLDED_KEYWORDS_H
#define RUVO_COMMAND_DB_FOLDED_KEYWORDS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FoldedKeywords {
 public:
  bool empty() const { return commands_.empty(); }
  std::size_t size() const { return commands_.size(); }
  // Command indices, ascending.
  const std::vector<std::uint32_t>& commands() const { return commands_; }
  std::u16string_view keyword(std::size_t i) const {
    return std::u16string_view(units_).substr(starts_[i], starts_[i + 1] - starts_[i]);
  }

  void clear();
  // Adds command's folded keyword if folding changes lowerKeyword; commands
  // come in ascending order.
  void add(std::uint32_t command, std::u16string_view lowerKeyword);
  // Adds those of other, whose commands all come after these.
  void append(const FoldedKeywords& other);
  // Command `position` was inserted into the table: the indices from there
  // on move by one, and the new command comes in if folding changes it.
  void insert(std::uint32_t position, std::u16string_view lowerKeyword);
  // The memory the table holds.
  std::size_t bytes() const {
    return commands_.capacity() * sizeof(std::uint32_t) + units_.capacity() * sizeof(char16_t) +
           starts_.capacity() * sizeof(std::uint32_t);
  }

 private:
  std::vector<std::uint32_t> commands_;
  std::u16string units_;
  std::vector<std::uint32_t> starts_{0};
  std::u16string scratch_;
};

#endif
