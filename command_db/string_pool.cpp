#include "command_db/string_pool.h"

#include <algorithm>
#include <numeric>

#include <boost/numeric/conversion/cast.hpp>

int comparePooled(const char16_t* pooled, std::u16string_view text) {
  for (const char16_t unit : text) {
    if (*pooled == u'\0') return -1;  // the pooled string is a proper prefix
    if (*pooled != unit) return *pooled < unit ? -1 : 1;
    ++pooled;
  }
  return *pooled == u'\0' ? 0 : 1;
}

bool pooledStartsWith(const char16_t* pooled, std::u16string_view text) {
  for (const char16_t unit : text) {
    if (*pooled != unit) return false;  // also stops at the pooled NUL
    ++pooled;
  }
  return true;
}

// One walk over the old strings in order, emitting each new string in front
// of the first old string that does not order before it. A pool loaded from
// a damaged file may be out of order; the walk then still keeps every old
// string at its place and only may store a new string twice.
PoolInsertion StringPool::insertSorted(const std::vector<std::u16string_view>& strings,
                                       std::vector<std::uint32_t>& offsets) {
  offsets.assign(strings.size(), 0);
  PoolInsertion insertion;
  std::size_t added = 0;
  for (const auto& s : strings) added += s.size() + 1;

  std::vector<char16_t> merged;
  merged.reserve(units_.size() + added);
  std::uint32_t inserted = 0;
  std::size_t next = 0;
  auto emitNew = [&](std::uint32_t oldOffset) {
    offsets[next] = boost::numeric_cast<std::uint32_t>(merged.size());
    merged.insert(merged.end(), strings[next].begin(), strings[next].end());
    merged.push_back(u'\0');
    inserted += boost::numeric_cast<std::uint32_t>(strings[next].size() + 1);
    if (!insertion.steps_.empty() && insertion.steps_.back().first == oldOffset) {
      insertion.steps_.back().second = inserted;
    } else {
      insertion.steps_.emplace_back(oldOffset, inserted);
    }
    ++next;
  };

  std::uint32_t offset = 0;
  const std::uint32_t length = size();
  while (offset < length) {
    const std::u16string_view old = at(offset);
    while (next < strings.size() && strings[next] < old) emitNew(offset);
    if (next < strings.size() && strings[next] == old) {
      offsets[next] = boost::numeric_cast<std::uint32_t>(merged.size());
      ++next;
    }
    merged.insert(merged.end(), old.begin(), old.end());
    merged.push_back(u'\0');
    offset += static_cast<std::uint32_t>(old.size() + 1);
  }
  while (next < strings.size()) emitNew(length);

  if (!insertion.empty()) units_ = std::move(merged);
  return insertion;
}

namespace {

class ViewSource final : public PoolSource {
 public:
  explicit ViewSource(const std::vector<std::u16string_view>& strings) : strings_(strings) {}
  std::size_t size() const override { return strings_.size(); }
  std::u16string_view at(std::size_t i) const override { return strings_[i]; }

 private:
  const std::vector<std::u16string_view>& strings_;
};

}  // namespace

// Each string is fetched once, for the sort, which then works on the units
// themselves; the first of each run of equal strings stands for it in the
// pool, moved to the front of the sorted array. Two kinds of string need no
// sort: the empty string, which comes first in any pool, and a string that
// the source hands out again right after itself (the same units, as the file
// writer does for a keyword that is lower case already). A database has many
// of both (fields left empty), and the sort is the writer's largest cost.
PoolLayout::PoolLayout(const PoolSource& strings, bool ranks) {
  const std::uint32_t n = boost::numeric_cast<std::uint32_t>(strings.size());
  offsets_.assign(n, 0);
  if (ranks) ranks_.assign(n, 0);
  // What needs the sort, and what is the string before (counted first, so
  // that the array of what is sorted takes no more than it needs).
  enum Kind : unsigned char { kSorted, kEmpty, kAgain };
  auto kindOf = [](std::u16string_view s, std::u16string_view previous, std::uint32_t i) {
    if (s.empty()) return kEmpty;
    if (i > 0 && s.data() == previous.data() && s.size() == previous.size()) return kAgain;
    return kSorted;
  };
  std::size_t sorted = 0;
  std::u16string_view previous;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::u16string_view s = strings.at(i);
    sorted += kindOf(s, previous, i) == kSorted;
    previous = s;
  }
  distinct_.reserve(sorted + 1);     // and the empty string, which goes in front
  std::vector<std::uint32_t> again;  // indices whose string is the one before
  bool anyEmpty = false;
  previous = std::u16string_view();
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::u16string_view s = strings.at(i);
    switch (kindOf(s, previous, i)) {
      case kEmpty:
        anyEmpty = true;
        break;  // at offset 0
      case kAgain:
        again.push_back(i);
        break;
      case kSorted:
        distinct_.push_back(StringRef{s.data(), boost::numeric_cast<std::uint32_t>(s.size()), i});
        break;
    }
    previous = s;
  }
  std::vector<unsigned char> repeated;
  sortStrings(distinct_, repeated);

  std::uint64_t length = anyEmpty ? 1 : 0;
  std::size_t kept = 0;
  std::uint32_t offset = 0;
  const std::uint32_t firstRank = anyEmpty ? 1 : 0;
  for (std::size_t i = 0; i < distinct_.size(); ++i) {
    const StringRef s = distinct_[i];
    if (!repeated[i]) {
      offset = boost::numeric_cast<std::uint32_t>(length);
      length += std::uint64_t{s.size} + 1;
      distinct_[kept++] = s;
    }
    offsets_[s.index] = offset;
    if (ranks) ranks_[s.index] = firstRank + static_cast<std::uint32_t>(kept) - 1;
  }
  distinct_.resize(kept);
  for (const std::uint32_t i : again) {
    offsets_[i] = offsets_[i - 1];
    if (ranks) ranks_[i] = ranks_[i - 1];
  }
  if (anyEmpty) {
    static const char16_t kEmptyString[1] = {u'\0'};
    const auto first = static_cast<std::uint32_t>(std::find(offsets_.begin(), offsets_.end(), 0u) -
                                                  offsets_.begin());
    distinct_.insert(distinct_.begin(), StringRef{kEmptyString, 0, first});
  }
  length_ = boost::numeric_cast<std::uint32_t>(length);
}

StringPool StringPool::build(const PoolSource& strings, std::vector<std::uint32_t>& offsets) {
  PoolLayout layout(strings);
  std::vector<char16_t> units(layout.size());
  auto to = units.begin();
  for (const StringRef& s : layout.distinct()) {
    to = std::copy(s.data, s.data + s.size, to);
    *to++ = u'\0';
  }
  offsets = layout.releaseOffsets();
  return StringPool(std::move(units));
}

StringPool StringPool::build(const std::vector<std::u16string_view>& strings,
                             std::vector<std::uint32_t>& offsets) {
  return build(ViewSource(strings), offsets);
}
