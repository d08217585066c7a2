// One read of one folder: the names in one text buffer and an array of
// entries that point into it. The listing worker builds it; once posted it
// belongs to the window thread, which never changes it.
#ifndef RUVO_LAUNCHER_CORE_EXPLORER_FOLDER_LISTING_H
#define RUVO_LAUNCHER_CORE_EXPLORER_FOLDER_LISTING_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr std::uint32_t folderAttribute = 0x10;  // FILE_ATTRIBUTE_DIRECTORY

// Twelve bytes, the unit of an entry in the memory accounting.
struct FolderEntry {
  std::uint32_t nameLength = 0;  // characters, without the terminator
  std::uint32_t nameOffset = 0;  // where the name starts in the text buffer
  std::uint32_t attributes = 0;  // as the system reported them

  bool isFolder() const { return (attributes & folderAttribute) != 0; }
};

class FolderListing {
 public:
  // An empty listing of the folder: the text buffer holds the path as
  // requested, "/" and a terminator.
  explicit FolderListing(std::u16string_view folderPath);

  // While reading. Appends the name with its terminator; throws
  // std::bad_alloc when the memory cannot be had.
  void addEntry(std::u16string_view name, std::uint32_t attributes);
  // Back to the empty listing (a read that ran out of memory).
  void clearEntries();
  // After reading: trims the buffers, finds the longest name and puts the
  // entries into display order, folders first, each group by name compared
  // in code units (upper-case letters before lower-case ones).
  void finish();

  std::u16string_view folderPath() const;
  // folderPath() + "/".
  std::u16string_view folderPrefix() const;
  const std::vector<FolderEntry>& entries() const { return entries_; }
  std::size_t entryCount() const { return entries_.size(); }
  std::uint32_t folderCount() const { return folderCount_; }
  std::uint32_t longestName() const { return longestName_; }
  std::uint32_t bufferLength() const { return static_cast<std::uint32_t>(text_.size()); }

  std::u16string_view name(const FolderEntry& entry) const;
  // folderPrefix() + name.
  std::u16string path(const FolderEntry& entry) const;

  // 2 x buffer length + 12 x entries: the figure both threads count in.
  std::uint32_t size() const;

 private:
  std::vector<char16_t> text_;
  std::vector<FolderEntry> entries_;
  std::uint32_t pathLength_;
  std::uint32_t folderCount_ = 0;
  std::uint32_t longestName_ = 0;
};

// The accounting size of a listing with this many characters and entries,
// saturated at 32 bits.
std::uint32_t listingSize(std::uint64_t bufferLength, std::uint64_t entries);

#endif
