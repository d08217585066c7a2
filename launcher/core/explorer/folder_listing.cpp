#include "launcher/core/explorer/folder_listing.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

constexpr std::size_t growthStep = 2048;

}  // namespace

FolderListing::FolderListing(std::u16string_view folderPath)
    : pathLength_(static_cast<std::uint32_t>(folderPath.size())) {
  text_.reserve(std::max(growthStep, folderPath.size() + 2));
  text_.assign(folderPath.begin(), folderPath.end());
  text_.push_back(u'/');
  text_.push_back(u'\0');
}

void FolderListing::addEntry(std::u16string_view name, std::uint32_t attributes) {
  const std::size_t needed = text_.size() + name.size() + 1;
  if (needed > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  // Growth in steps of at least 2048 characters, but geometric: fixed steps
  // would copy a folder of a hundred thousand names some thousand times.
  if (needed > text_.capacity()) {
    text_.reserve(std::max({needed, text_.capacity() + growthStep, text_.capacity() * 2}));
  }
  FolderEntry entry;
  entry.nameLength = static_cast<std::uint32_t>(name.size());
  entry.nameOffset = static_cast<std::uint32_t>(text_.size());
  entry.attributes = attributes;
  entries_.push_back(entry);
  text_.insert(text_.end(), name.begin(), name.end());
  text_.push_back(u'\0');
}

void FolderListing::clearEntries() {
  entries_.clear();
  entries_.shrink_to_fit();
  text_.resize(pathLength_ + 2);
  text_.shrink_to_fit();
  folderCount_ = 0;
  longestName_ = 0;
}

void FolderListing::finish() {
  text_.shrink_to_fit();
  entries_.shrink_to_fit();
  longestName_ = 0;
  folderCount_ = 0;
  for (const FolderEntry& entry : entries_) {
    longestName_ = std::max(longestName_, entry.nameLength);
    if (entry.isFolder()) ++folderCount_;
  }
  std::stable_sort(entries_.begin(), entries_.end(),
                   [this](const FolderEntry& a, const FolderEntry& b) {
                     if (a.isFolder() != b.isFolder()) return a.isFolder();
                     return name(a) < name(b);
                   });
}

std::u16string_view FolderListing::folderPath() const { return {text_.data(), pathLength_}; }

std::u16string_view FolderListing::folderPrefix() const { return {text_.data(), pathLength_ + 1u}; }

std::u16string_view FolderListing::name(const FolderEntry& entry) const {
  return {text_.data() + entry.nameOffset, entry.nameLength};
}

std::u16string FolderListing::path(const FolderEntry& entry) const {
  std::u16string result(folderPrefix());
  result.append(name(entry));
  return result;
}

std::uint32_t FolderListing::size() const { return listingSize(text_.size(), entries_.size()); }

std::uint32_t listingSize(std::uint64_t bufferLength, std::uint64_t entries) {
  const std::uint64_t bytes = 2 * bufferLength + 12 * entries;
  return bytes > std::numeric_limits<std::uint32_t>::max()
             ? std::numeric_limits<std::uint32_t>::max()
             : static_cast<std::uint32_t>(bytes);
}
