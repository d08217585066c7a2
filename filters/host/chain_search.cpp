#include "filters/host/chain_search.h"

#include <limits>

namespace db_filter {

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// The searches below are depth-first walks of the table with a scan position.
// A chain never holds more than `limit` steps before its last one, which
// reaches the target. The tables are small (a few interfaces per library),
// so runs of one source are found by linear scans.
class ChainSearch {
 public:
  explicit ChainSearch(const std::vector<FilterInterface>& table) : table_(table) {}

  std::optional<ConversionChain> find(const DataType& source, const DataType& target,
                                      std::size_t limit) const {
    if (sameFormat(source, target)) return ConversionChain{};
    if (target.type_version == 0) return towardsNamed(source, target);
    if (source.type_version < target.type_version) return upwards(source, target, limit);
    if (source.type_version > target.type_version) return downwards(source, target, limit);
    return ConversionChain{};
  }

 private:
  bool hasSource(std::size_t pos, const DataType& type) const {
    return sameFormat(*table_[pos].source, type);
  }

  // Tries the largest step first: the scan starts after the last interface
  // of the current source and moves backwards through its run.
  std::optional<ConversionChain> upwards(const DataType& source, const DataType& target,
                                         std::size_t limit) const {
    ConversionChain chain;
    const DataType* current = &source;
    std::size_t pos = 0;
    for (std::size_t k = table_.size(); k > 0; --k) {
      if (hasSource(k - 1, source)) {
        pos = k;
        break;
      }
    }
    for (;;) {
      if (pos > 0 && hasSource(pos - 1, *current)) {
        --pos;
        const DataType& next = *table_[pos].destination;
        if (typeLess(target, next)) continue;
        if (sameFormat(next, target)) {
          chain.push_back(pos);
          return chain;
        }
        if (chain.size() >= limit) continue;
        chain.push_back(pos);
        current = &next;
        // The run of the new source, among the interfaces after this one;
        // without one the scan fails at once (the interface before the
        // position is this one, whose source is not the new one).
        std::size_t after = pos + 1;
        for (std::size_t k = table_.size(); k > pos + 1; --k) {
          if (hasSource(k - 1, next)) {
            after = k;
            break;
          }
        }
        pos = after;
        continue;
      }
      if (chain.empty()) return std::nullopt;
      pos = chain.back();
      chain.pop_back();
      current = table_[pos].source;
    }
  }

  // The mirror image: forwards through the current source's run, each new
  // source looked for among the interfaces before the step taken.
  std::optional<ConversionChain> downwards(const DataType& source, const DataType& target,
                                           std::size_t limit) const {
    ConversionChain chain;
    const DataType* current = &source;
    std::size_t pos = table_.size();
    for (std::size_t k = 0; k < table_.size(); ++k) {
      if (hasSource(k, source)) {
        pos = k;
        break;
      }
    }
    for (;;) {
      if (pos < table_.size() && hasSource(pos, *current)) {
        const DataType& next = *table_[pos].destination;
        if (typeLess(next, target)) {
          ++pos;
          continue;
        }
        if (sameFormat(next, target)) {
          chain.push_back(pos);
          return chain;
        }
        if (chain.size() >= limit) {
          ++pos;
          continue;
        }
        chain.push_back(pos);
        current = &next;
        std::size_t first = pos;  // fails at once: its source is not the new one
        for (std::size_t k = 0; k < pos; ++k) {
          if (hasSource(k, next)) {
            first = k;
            break;
          }
        }
        pos = first;
        continue;
      }
      if (chain.empty()) return std::nullopt;
      pos = chain.back() + 1;
      chain.pop_back();
      current = table_[pos - 1].source;
    }
  }

  // A target without a number: a direct interface from the source, else the
  // best chain into one of the numbered formats that convert to the target.
  std::optional<ConversionChain> towardsNamed(const DataType& source,
                                              const DataType& target) const {
    const std::size_t n = table_.size();
    std::size_t pos = 0;
    while (pos < n && table_[pos].source->type_version == 0 && !hasSource(pos, source)) ++pos;
    for (; pos < n && hasSource(pos, source); ++pos) {
      if (sameFormat(*table_[pos].destination, target)) return ConversionChain{pos};
    }
    while (pos < n && table_[pos].source->type_version == 0) ++pos;

    std::size_t limit = kNoLimit;
    ConversionChain best;
    for (; pos < n; ++pos) {
      if (!sameFormat(*table_[pos].destination, target)) continue;
      std::optional<ConversionChain> lead = find(source, *table_[pos].source, limit);
      if (!lead) continue;
      lead->push_back(pos);
      best = std::move(*lead);
      if (best.size() == 1) break;
      limit = best.size() - 1;
    }
    if (best.empty()) return std::nullopt;
    return best;
  }

  const std::vector<FilterInterface>& table_;
};

}  // namespace

std::optional<ConversionChain> findChain(const std::vector<FilterInterface>& table,
                                         const DataType& source, const DataType& target) {
  return ChainSearch(table).find(source, target, kNoLimit);
}

}  // namespace db_filter
