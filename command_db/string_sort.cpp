#include "command_db/string_sort.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// The pool's order is the plain code-unit order, and the strings of a pool
// often share long beginnings (paths, comments). A comparison sort would
// compare those beginnings again at every step; this one is a three-way
// radix quicksort that looks at every unit of a shared beginning about once:
// it partitions by a key of the three units at the current depth, and only
// the group that agrees on the key goes on three units deeper.
class StringSorter {
 public:
  StringSorter(const PoolSource& strings, std::vector<std::uint32_t>& order)
      : strings_(strings), order_(order), keys_(order.size()) {}

  void sort() {
    push({0, order_.size(), 0, budgetFor(order_.size()), false});
    while (!tasks_.empty()) {
      const Task task = tasks_.back();
      tasks_.pop_back();
      run(task);
    }
  }

 private:
  static constexpr unsigned kUnitsPerKey = 3;
  static constexpr std::size_t kSmall = 16;

  // A range of order_ whose strings agree on their first depth units.
  struct Task {
    std::size_t begin, end, depth;
    int budget;      // partitions left before falling back to std::sort
    bool keysValid;  // keys_ of the range hold the keys at depth
  };

  static int budgetFor(std::size_t n) {
    int log = 0;
    while (n > 1) n >>= 1, ++log;
    return 2 * log + 4;
  }

  // Each unit as unit + 1 in 17 bits, 0 past the end: comparing keys compares
  // the three units by value, a string that ends first ordering first.
  static std::uint64_t keyAt(std::u16string_view s, std::size_t depth) {
    std::uint64_t key = 0;
    for (unsigned k = 0; k < kUnitsPerKey; ++k) {
      key <<= 17;
      if (depth + k < s.size()) key |= static_cast<std::uint64_t>(s[depth + k]) + 1;
    }
    return key;
  }
  // Keys end in a 0 field only when the string ends within them: equal such
  // keys at one depth mean equal strings.
  static bool endsString(std::uint64_t key) { return (key & 0x1FFFF) == 0; }

  static std::u16string_view tail(std::u16string_view s, std::size_t depth) {
    return s.substr(std::min(depth, s.size()));
  }

  // Whether string a orders before b, both agreeing on their first depth units.
  bool less(std::uint32_t a, std::uint32_t b, std::size_t depth) const {
    return tail(strings_.at(a), depth) < tail(strings_.at(b), depth);
  }

  void swapAt(std::size_t i, std::size_t j) {
    std::swap(order_[i], order_[j]);
    std::swap(keys_[i], keys_[j]);
  }

  void push(const Task& t) {
    if (t.end - t.begin > 1) tasks_.push_back(t);
  }

  void run(const Task& t) {
    const std::size_t size = t.end - t.begin;
    if (t.budget <= 0) {
      std::sort(order_.begin() + t.begin, order_.begin() + t.end,
                [&](std::uint32_t a, std::uint32_t b) { return less(a, b, t.depth); });
      return;
    }
    if (!t.keysValid) {
      for (std::size_t i = t.begin; i < t.end; ++i) keys_[i] = keyAt(strings_.at(order_[i]), t.depth);
    }
    if (size <= kSmall) {
      insertionSort(t);
      return;
    }

    const std::uint64_t pivot = medianOfThree(keys_[t.begin + pick(size)], keys_[t.begin + pick(size)],
                                              keys_[t.begin + pick(size)]);
    std::size_t lower = t.begin, i = t.begin, upper = t.end;
    while (i < upper) {
      if (keys_[i] < pivot) {
        swapAt(i++, lower++);
      } else if (keys_[i] > pivot) {
        swapAt(i, --upper);
      } else {
        ++i;
      }
    }
    push({t.begin, lower, t.depth, t.budget - 1, true});
    push({upper, t.end, t.depth, t.budget - 1, true});
    // The middle group's strings are equal, or go on with their next units.
    if (!endsString(pivot)) push({lower, upper, t.depth + kUnitsPerKey, budgetFor(upper - lower), false});
  }

  void insertionSort(const Task& t) {
    for (std::size_t i = t.begin + 1; i < t.end; ++i) {
      const std::uint32_t index = order_[i];
      const std::uint64_t key = keys_[i];
      std::size_t j = i;
      while (j > t.begin && before(key, index, keys_[j - 1], order_[j - 1], t.depth)) {
        order_[j] = order_[j - 1];
        keys_[j] = keys_[j - 1];
        --j;
      }
      order_[j] = index;
      keys_[j] = key;
    }
  }

  bool before(std::uint64_t keyA, std::uint32_t a, std::uint64_t keyB, std::uint32_t b, std::size_t depth) const {
    if (keyA != keyB) return keyA < keyB;
    return !endsString(keyA) && less(a, b, depth + kUnitsPerKey);
  }

  // A position in a range of the given size. Sampled rather than fixed, as
  // the strings often come in a regular pattern (five fields per command,
  // runs of similar paths) that fixed positions would keep hitting badly.
  std::size_t pick(std::size_t size) {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 7;
    random_ ^= random_ << 17;
    return static_cast<std::size_t>(random_ % size);
  }

  static std::uint64_t medianOfThree(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    if (a > b) std::swap(a, b);
    if (b > c) std::swap(b, c);
    return std::max(a, b);
  }

  const PoolSource& strings_;
  std::vector<std::uint32_t>& order_;
  std::vector<std::uint64_t> keys_;
  std::uint64_t random_ = 0x9E3779B97F4A7C15ull;  // fixed: the same work for the same strings
  // Disjoint ranges of two strings or more, so never more than half as many
  // as there are strings.
  std::vector<Task> tasks_;
};

}  // namespace

void sortStrings(const PoolSource& strings, std::vector<std::uint32_t>& order) {
  StringSorter(strings, order).sort();
}
