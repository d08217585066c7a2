// A pool of NUL-terminated UTF-16 strings kept in ascending code-unit order
// without repeats, so that comparing two offsets compares their strings. The
// command database keeps one for its commands and one for its history, and
// both are written to the database file as they are.
#ifndef RUVO_COMMAND_DB_STRING_POOL_H
#define RUVO_COMMAND_DB_STRING_POOL_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "command_db/string_sort.h"

// How the offsets of a pool move when strings are inserted into it.
class PoolInsertion {
 public:
  // The offset in the new pool of the code unit at oldOffset in the old one.
  std::uint32_t remap(std::uint32_t oldOffset) const {
    std::uint32_t shift = 0;
    for (const auto& step : steps_) {
      if (step.first > oldOffset) break;
      shift = step.second;
    }
    return oldOffset + shift;
  }
  bool empty() const { return steps_.empty(); }

 private:
  friend class StringPool;
  // (old offset at which strings were inserted, total units inserted up to
  // and including that point), ascending.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> steps_;
};

// The strings a pool is made of, fetched by index, so that a writer need not
// gather a view of every string first.
class PoolSource {
 public:
  virtual std::size_t size() const = 0;
  virtual std::u16string_view at(std::size_t i) const = 0;

 protected:
  ~PoolSource() = default;
};

// Where the strings of a source go in the pool they make (sorted, without
// repeats), worked out without building the pool: the file writer streams
// the strings straight from their owners.
class PoolLayout {
 public:
  // Any order, repeats allowed; the source's strings must stay where they
  // are while the layout is used. Throws boost::bad_numeric_cast when the
  // pool would be longer than 32-bit offsets reach.
  // With ranks, also ranks().
  explicit PoolLayout(const PoolSource& strings, bool ranks = false);

  std::uint32_t size() const { return length_; }
  // The offset of strings.at(i) for every i.
  const std::vector<std::uint32_t>& offsets() const { return offsets_; }
  // The index in distinct() of strings.at(i) for every i (empty unless
  // asked for).
  const std::vector<std::uint32_t>& ranks() const { return ranks_; }
  std::vector<std::uint32_t> releaseOffsets() { return std::move(offsets_); }
  // The distinct strings in pool order, each with the index of one source
  // string that it is.
  const std::vector<StringRef>& distinct() const { return distinct_; }

 private:
  std::vector<std::uint32_t> offsets_;
  std::vector<std::uint32_t> ranks_;
  std::vector<StringRef> distinct_;
  std::uint32_t length_ = 0;
};

class StringPool {
 public:
  StringPool() = default;
  // Units as read from a file; the reader checks them before use.
  explicit StringPool(std::vector<char16_t> units) : units_(std::move(units)) {}

  std::uint32_t size() const { return static_cast<std::uint32_t>(units_.size()); }
  const std::vector<char16_t>& units() const { return units_; }

  // The string starting at offset. Needs offset < size() and a pool that
  // ends in NUL; the view's data() is NUL-terminated.
  std::u16string_view at(std::uint32_t offset) const {
    return std::u16string_view(units_.data() + offset);
  }
  const char16_t* pointer(std::uint32_t offset) const { return units_.data() + offset; }

  // Empty, or its last code unit is NUL.
  bool endsWithNul() const { return units_.empty() || units_.back() == u'\0'; }

  // Inserts the strings that the pool does not hold yet, keeping it sorted.
  // strings must be ascending and distinct; offsets receives the offset of
  // each of them in the new pool.
  PoolInsertion insertSorted(const std::vector<std::u16string_view>& strings,
                             std::vector<std::uint32_t>& offsets);

  // A pool of the given strings (any order, repeats allowed); offsets
  // receives the offset of strings[i] for every i.
  static StringPool build(const std::vector<std::u16string_view>& strings,
                          std::vector<std::uint32_t>& offsets);
  static StringPool build(const PoolSource& strings, std::vector<std::uint32_t>& offsets);

 private:
  std::vector<char16_t> units_;
};

// Three-way comparison of a NUL-terminated pooled string with a text by code
// units, without measuring the pooled string first.
int comparePooled(const char16_t* pooled, std::u16string_view text);
// Whether the pooled string begins with text.
bool pooledStartsWith(const char16_t* pooled, std::u16string_view text);

#endif
