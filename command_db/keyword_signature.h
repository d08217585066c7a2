// A summary of a lower-cased keyword that lets the fuzzy stage of the search
// reject most keywords without reading them, and evaluate the others without
// classifying their characters again: which groups of characters occur in
// it, which of them more than once, its length up to 255, and where its
// words start.
#ifndef RUVO_COMMAND_DB_KEYWORD_SIGNATURE_H
#define RUVO_COMMAND_DB_KEYWORD_SIGNATURE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <string_view>
#include <vector>

#include "command_db/bit_count.h"

struct KeywordSignature {
  static constexpr std::uint64_t kGroupBits = (std::uint64_t{1} << 56) - 1;
  static constexpr std::uint32_t kLongLength = 255;
  // The groups of the units outside ASCII.
  static constexpr std::uint64_t kNonAsciiGroups = kGroupBits & ~((std::uint64_t{1} << 44) - 1);

  // Bits 0 to 55: the character groups that occur; bits 56 to 63: the
  // length, kLongLength for any longer keyword.
  std::uint64_t groups = 0;
  // The groups that occur twice or more.
  std::uint64_t repeats = 0;
  // wordStartMask of the keyword: its word starts among the first 64
  // positions.
  std::uint64_t wordStarts = 0;

  std::uint32_t length() const { return static_cast<std::uint32_t>(groups >> 56); }
  // Word starts counted up to position 63, so never more than the keyword has.
  std::uint32_t wordStartCount() const { return bitCount(wordStarts); }
};

KeywordSignature keywordSignature(std::u16string_view lowerKeyword);
// The same of a NUL-terminated keyword (in a pool), read once, without its
// word starts (wordStarts is SignatureTable::kWordStartsUnknown): they cost
// as much as the rest, and the scan needs them only for the keywords that
// get past the groups, so SignatureTable works them out when first asked.
KeywordSignature pooledKeywordGroups(const char16_t* lowerKeyword);

// The part of signatureMayMatch that needs only the groups word of the
// keyword.
inline bool groupsMayMatch(std::uint64_t keywordGroups, std::uint64_t textGroups) {
  if ((textGroups & ~keywordGroups & KeywordSignature::kGroupBits) != 0) return false;
  return (keywordGroups >> 56) >= (textGroups >> 56);
}

// False only when text (lower-cased) can certainly not be a subsequence of
// the keyword that has the signature: a character group of the text is
// missing or occurs fewer times, or the keyword is shorter.
inline bool signatureMayMatch(const KeywordSignature& keyword, const KeywordSignature& text) {
  return groupsMayMatch(keyword.groups, text.groups) && (text.repeats & ~keyword.repeats) == 0;
}

// The signatures of a command table, in table order, kept field by field so
// that a scan reads only the groups of the keywords it passes over.
class SignatureTable {
 public:
  // The word starts of a keyword not worked out yet. A keyword of 64 units
  // or more whose every unit starts a word has this mask too, and has it
  // worked out again at each request.
  static constexpr std::uint64_t kWordStartsUnknown = ~std::uint64_t{0};
  std::size_t size() const { return groups_.size(); }
  // The memory the table takes.
  std::size_t bytes() const { return size() * 3 * sizeof(std::uint64_t); }

  void clear();
  // count signatures, to be set one by one (each index by one thread). The
  // memory is not cleared first: the threads that set the signatures are
  // the first to touch it.
  void resize(std::size_t count);
  void set(std::size_t i, const KeywordSignature& signature);
  void insert(std::size_t i, const KeywordSignature& signature);

  const std::uint64_t* groups() const { return groups_.data(); }
  std::uint64_t repeats(std::size_t i) const { return repeats_[i]; }
  // The word starts of keyword i when known, else kWordStartsUnknown.
  std::uint64_t knownWordStarts(std::size_t i) const { return wordStarts_[i]; }
  // Works out and keeps the word starts of keyword i, whose units are given.
  // The threads of a scan may ask at once, each for keywords of its own
  // part.
  std::uint64_t workOutWordStarts(std::size_t i, const char16_t* lowerKeyword) const;

 private:
  // An allocator whose resize() leaves the new words uninitialised.
  template <class T>
  struct Uninitialised : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = Uninitialised<U>;
    };
    Uninitialised() = default;
    template <class U>
    Uninitialised(const Uninitialised<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  using Words = std::vector<std::uint64_t, Uninitialised<std::uint64_t>>;

  Words groups_;
  Words repeats_;
  // A cache, filled by the scans.
  mutable Words wordStarts_;
};

#endif
