#include "command_db/folded_keywords.h"

#include <algorithm>

#include "command_db/kana_fold.h"

void FoldedKeywords::clear() {
  commands_.clear();
  units_.clear();
  starts_.assign(1, 0);
}

void FoldedKeywords::add(std::uint32_t command, std::u16string_view lowerKeyword) {
  if (!foldChanges(lowerKeyword)) return;
  foldKanaInto(lowerKeyword, scratch_);
  commands_.push_back(command);
  units_ += scratch_;
  starts_.push_back(static_cast<std::uint32_t>(units_.size()));
}

void FoldedKeywords::append(const FoldedKeywords& other) {
  const auto base = static_cast<std::uint32_t>(units_.size());
  commands_.insert(commands_.end(), other.commands_.begin(), other.commands_.end());
  units_ += other.units_;
  starts_.reserve(starts_.size() + other.size());
  for (std::size_t i = 1; i < other.starts_.size(); ++i) starts_.push_back(base + other.starts_[i]);
}

// Room first, so that a failure leaves the table as it was.
void FoldedKeywords::insert(std::uint32_t position, std::u16string_view lowerKeyword) {
  const auto at = static_cast<std::size_t>(
      std::lower_bound(commands_.begin(), commands_.end(), position) - commands_.begin());
  if (foldChanges(lowerKeyword)) {
    foldKanaInto(lowerKeyword, scratch_);
    commands_.reserve(commands_.size() + 1);
    starts_.reserve(starts_.size() + 1);
    units_.insert(starts_[at], scratch_);
    const auto length = static_cast<std::uint32_t>(scratch_.size());
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(at) + 1, starts_[at] + length);
    for (std::size_t i = at + 2; i < starts_.size(); ++i) starts_[i] += length;
    commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(at), position);
    for (std::size_t i = at + 1; i < commands_.size(); ++i) ++commands_[i];
  } else {
    for (std::size_t i = at; i < commands_.size(); ++i) ++commands_[i];
  }
}
