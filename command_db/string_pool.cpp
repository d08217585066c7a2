#include "command_db/string_pool.h"

#include <algorithm>
#include <numeric>

#include <boost/numeric/conversion/cast.hpp>

#include "command_db/string_sort.h"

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

PoolLayout::PoolLayout(const PoolSource& strings) {
  const std::size_t n = strings.size();
  std::vector<std::uint32_t> order(boost::numeric_cast<std::uint32_t>(n));
  std::iota(order.begin(), order.end(), 0u);
  sortStrings(strings, order);

  // Only the first of each run of equal strings stays in order, which then
  // lists the distinct strings in pool order.
  offsets_.assign(n, 0);
  std::uint64_t length = 0;
  std::size_t kept = 0;
  std::u16string_view previous;
  std::uint32_t offset = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t index = order[i];
    const std::u16string_view s = strings.at(index);
    if (i == 0 || s != previous) {
      offset = boost::numeric_cast<std::uint32_t>(length);
      length += s.size() + 1;
      order[kept++] = index;
      previous = s;
    }
    offsets_[index] = offset;
  }
  length_ = boost::numeric_cast<std::uint32_t>(length);
  order.resize(kept);
  distinct_ = std::move(order);
}

StringPool StringPool::build(const PoolSource& strings, std::vector<std::uint32_t>& offsets) {
  PoolLayout layout(strings);
  std::vector<char16_t> units(layout.size());
  auto to = units.begin();
  for (const std::uint32_t index : layout.distinct()) {
    const std::u16string_view s = strings.at(index);
    to = std::copy(s.begin(), s.end(), to);
    *to++ = u'\0';
  }
  offsets = layout.releaseOffsets();
  return StringPool(std::move(units));
}

StringPool StringPool::build(const std::vector<std::u16string_view>& strings,
                             std::vector<std::uint32_t>& offsets) {
  return build(ViewSource(strings), offsets);
}
