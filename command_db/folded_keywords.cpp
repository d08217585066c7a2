#include "command_db/folded_keywords.h"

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
