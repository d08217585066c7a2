#include "command_db/string_sort.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

#include <boost/numeric/conversion/cast.hpp>

#include "command_db/prefetch.h"

namespace {

// The pool's order is the plain code-unit order, and the strings of a pool
// often share long beginnings (paths, comments). A comparison sort would
// compare those beginnings again at every step; this one is a three-way
// radix quicksort that looks at every unit of a shared beginning about once:
// it partitions by a key of the four units at the current depth, and only
// the group that agrees on the key goes on four units deeper. When a whole
// group agrees, it skips its common beginning in one pass instead of four
// units at a time.
//
// The strings are sorted as references to their units, so that a key costs
// one read of the string and nothing else, and the keys of a range are kept
// beside it while the range is partitioned at one depth.
//
// Ranges are disjoint once partitioned, so a large pool is sorted on several
// threads without a merge: the calling thread partitions until the ranges
// left are small enough to share out (the threads reading the keys of each
// large range between them), and then every thread sorts whole ranges of
// them (StringSorter per thread, over the same arrays).
class StringSorter {
 public:
  // A range of strings that agree on their first depth units (and are all
  // at least that long).
  struct Task {
    std::size_t begin, end, depth;
    int budget;      // partitions left before falling back to std::sort
    bool keysValid;  // keys of the range hold the keys at depth
  };

  // deferred: where ranges of fewer than deferBelow strings go instead of
  // being sorted here; null sorts everything.
  // keyThreads: how many threads share reading the keys of a range of
  // sharedKeysFrom strings or more.
  StringSorter(std::vector<StringRef>& strings, std::vector<std::uint64_t>& keys,
               std::vector<unsigned char>& repeated, std::vector<Task>* deferred = nullptr,
               std::size_t deferBelow = 0, std::size_t keyThreads = 1,
               std::size_t sharedKeysFrom = 0)
      : strings_(strings),
        keys_(keys),
        repeated_(repeated),
        deferred_(deferred),
        deferBelow_(deferBelow),
        keyThreads_(keyThreads),
        sharedKeysFrom_(sharedKeysFrom) {}

  static Task whole(std::size_t size) { return {0, size, 0, budgetFor(size), false}; }

  void sort(const Task& task) {
    push(task);
    while (!tasks_.empty()) {
      const Task next = tasks_.back();
      tasks_.pop_back();
      run(next);
    }
  }

  // A deferred range, pivots drawn from a sequence of its own: the work does
  // not depend on which thread takes which range.
  void sortDeferred(const Task& task) {
    random_ = 0x9E3779B97F4A7C15ull ^ (std::uint64_t{task.begin} * 0xBF58476D1CE4E5B9ull);
    if (random_ == 0) random_ = 1;
    sort(task);
  }

 private:
  static constexpr std::size_t kUnitsPerKey = 4;
  static constexpr std::size_t kSmall = 16;
  static constexpr std::size_t kAhead = 16;  // strings read ahead of the one keyed

  static int budgetFor(std::size_t n) {
    int log = 0;
    while (n > 1) n >>= 1, ++log;
    return 2 * log + 4;
  }

  // The four units at depth, 0 past the end. Equal keys mean equal units
  // where both strings have them; the lengths tell the rest (a string may
  // hold a NUL).
  static std::uint64_t keyAt(const StringRef& s, std::size_t depth) {
    std::uint64_t key = 0;
    for (std::size_t k = 0; k < kUnitsPerKey; ++k) {
      key <<= 16;
      if (depth + k < s.size) key |= s.data[depth + k];
    }
    return key;
  }

  static std::u16string_view tail(const StringRef& s, std::size_t depth) {
    return depth < s.size ? std::u16string_view(s.data + depth, s.size - depth)
                          : std::u16string_view();
  }

  void swapAt(std::size_t i, std::size_t j) {
    std::swap(strings_[i], strings_[j]);
    std::swap(keys_[i], keys_[j]);
  }

  void push(const Task& t) {
    const std::size_t size = t.end - t.begin;
    if (size <= 1) return;
    if (deferred_ != nullptr && size < deferBelow_) {
      deferred_->push_back(t);
    } else {
      tasks_.push_back(t);
    }
  }

  // Whether a orders before b, both agreeing on their first depth units,
  // with ka and kb their keys at depth.
  static bool before(const StringRef& a, std::uint64_t ka, const StringRef& b, std::uint64_t kb,
                     std::size_t depth) {
    if (ka != kb) return ka < kb;
    const std::size_t next = depth + kUnitsPerKey;
    if (a.size <= next || b.size <= next) return a.size < b.size;
    return tail(a, next) < tail(b, next);
  }
  static bool same(const StringRef& a, std::uint64_t ka, const StringRef& b, std::uint64_t kb,
                   std::size_t depth) {
    if (ka != kb || a.size != b.size) return false;
    const std::size_t next = depth + kUnitsPerKey;
    return a.size <= next || tail(a, next) == tail(b, next);
  }

  // Reading the keys is what costs (a visit to every string's units); on a
  // large range the threads share it.
  void computeKeys(const Task& t) {
    const std::size_t size = t.end - t.begin;
    if (keyThreads_ > 1 && size >= sharedKeysFrom_) {
      runParts(static_cast<std::uint32_t>(size), keyThreads_,
               [&](std::size_t, std::uint32_t begin, std::uint32_t end) {
                 computeKeys(t.begin + begin, t.begin + end, t.depth);
               });
    } else {
      computeKeys(t.begin, t.end, t.depth);
    }
  }
  void computeKeys(std::size_t begin, std::size_t end, std::size_t depth) {
    for (std::size_t i = begin; i < end; ++i) {
      if (i + kAhead < end) prefetch(strings_[i + kAhead].data + depth);
      keys_[i] = keyAt(strings_[i], depth);
    }
  }

  // A small range by insertion on the keys, which spares most reads of the
  // strings themselves.
  void insertionSort(const Task& t) {
    for (std::size_t i = t.begin + 1; i < t.end; ++i) {
      const StringRef s = strings_[i];
      const std::uint64_t key = keys_[i];
      std::size_t j = i;
      while (j > t.begin && before(s, key, strings_[j - 1], keys_[j - 1], t.depth)) {
        strings_[j] = strings_[j - 1];
        keys_[j] = keys_[j - 1];
        --j;
      }
      strings_[j] = s;
      keys_[j] = key;
    }
    for (std::size_t i = t.begin + 1; i < t.end; ++i) {
      repeated_[i] = same(strings_[i - 1], keys_[i - 1], strings_[i], keys_[i], t.depth);
    }
  }

  // A range that partitions badly (many strings sharing a long beginning
  // with few distinct units) by plain comparison.
  void sortByComparison(const Task& t) {
    const std::size_t depth = t.depth;
    const auto less = [depth](const StringRef& a, const StringRef& b) {
      return tail(a, depth) < tail(b, depth);
    };
    std::sort(strings_.begin() + t.begin, strings_.begin() + t.end, less);
    for (std::size_t i = t.begin + 1; i < t.end; ++i) {
      repeated_[i] = tail(strings_[i - 1], depth) == tail(strings_[i], depth);
    }
  }

  void run(const Task& t) {
    const std::size_t size = t.end - t.begin;
    if (t.budget <= 0) {
      sortByComparison(t);
      return;
    }
    if (!t.keysValid) computeKeys(t);
    if (size <= kSmall) {
      insertionSort(t);
      return;
    }

    const std::uint64_t pivot = medianOfThree(
        keys_[t.begin + pick(size)], keys_[t.begin + pick(size)], keys_[t.begin + pick(size)]);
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

    // The middle group agrees on the key. Its strings that end within it
    // are prefixes of the others and of each other: they go first, shorter
    // first, and those of one length are equal.
    const std::size_t next = t.depth + kUnitsPerKey;
    std::size_t rest = lower;
    for (std::size_t j = lower; j < upper; ++j) {
      if (strings_[j].size <= next) swapAt(j, rest++);
    }
    sortBySize(lower, rest);
    if (upper - rest > 1) {
      const Task middle{rest, upper, next, budgetFor(upper - rest), false};
      if (lower == t.begin && upper == t.end && rest == lower) {
        skipSharedBeginning(middle);
      } else {
        push(middle);
      }
    }
  }

  void sortBySize(std::size_t begin, std::size_t end) {
    const auto bySize = [](const StringRef& a, const StringRef& b) { return a.size < b.size; };
    if (!std::is_sorted(strings_.begin() + begin, strings_.begin() + end, bySize)) {
      std::sort(strings_.begin() + begin, strings_.begin() + end, bySize);
    }
    for (std::size_t i = begin + 1; i < end; ++i)
      repeated_[i] = strings_[i - 1].size == strings_[i].size;
  }

  // How many units from depth on a and b share, up to limit.
  static std::size_t sharedUnits(const StringRef& a, const StringRef& b, std::size_t depth,
                                 std::size_t limit) {
    const std::size_t n = std::min({limit, a.size - depth, b.size - depth});
    std::size_t k = 0;
    while (k < n && a.data[depth + k] == b.data[depth + k]) ++k;
    return k;
  }

  // A whole range that agreed on its key (every string longer than the
  // task's depth) often shares a long beginning: the folder of many paths.
  // Its length is guessed from a few strings, and the keys behind it are
  // read in the same visit of each string that checks the guess: one read of
  // every string where finding the length first and the keys after it would
  // take two. A string that breaks the guess sends the range on four units
  // at a time, as without it.
  void skipSharedBeginning(const Task& t) {
    constexpr int kSamples = 8;
    const StringRef& first = strings_[t.begin];
    std::size_t guess = first.size - t.depth;
    for (int k = 0; k < kSamples && guess > 0; ++k) {
      guess = sharedUnits(first, strings_[t.begin + 1 + pick(t.end - t.begin - 1)], t.depth, guess);
    }
    if (guess == 0) {
      push(t);
      return;
    }
    const std::size_t depth = t.depth + guess;
    for (std::size_t i = t.begin; i < t.end; ++i) {
      if (i + kAhead < t.end) prefetch(strings_[i + kAhead].data + t.depth);
      const StringRef& s = strings_[i];
      if (sharedUnits(first, s, t.depth, guess) < guess) {
        push(t);
        return;
      }
      keys_[i] = keyAt(s, depth);
    }
    push({t.begin, t.end, depth, t.budget, true});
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

  std::vector<StringRef>& strings_;
  std::vector<std::uint64_t>& keys_;
  // 1 where a string equals the one before it. The first string of every
  // range differs from the string before the range.
  std::vector<unsigned char>& repeated_;
  std::vector<Task>* deferred_;
  std::size_t deferBelow_;
  std::size_t keyThreads_;
  std::size_t sharedKeysFrom_;
  std::uint64_t random_ = 0x9E3779B97F4A7C15ull;  // fixed: the same work for the same strings
  // Disjoint ranges of two strings or more, so never more than half as many
  // as there are strings.
  std::vector<Task> tasks_;
};

}  // namespace

void sortStrings(std::vector<StringRef>& strings, std::vector<unsigned char>& repeated,
                 const ThreadUse& threads) {
  std::vector<std::uint64_t> keys(strings.size());
  repeated.assign(strings.size(), 0);
  const auto n = boost::numeric_cast<std::uint32_t>(strings.size());
  const std::size_t parts = partCount(n, threads);
  if (parts <= 1) {
    StringSorter(strings, keys, repeated).sort(StringSorter::whole(n));
    return;
  }

  // A few ranges per thread, so that one that takes long evens out.
  std::vector<StringSorter::Task> deferred;
  StringSorter(strings, keys, repeated, &deferred, n / (4 * parts) + 1, parts,
               2 * std::size_t{threads.minItemsPerPart})
      .sort(StringSorter::whole(n));
  std::sort(deferred.begin(), deferred.end(),
            [](const StringSorter::Task& a, const StringSorter::Task& b) {
              return a.end - a.begin > b.end - b.begin;
            });
  std::atomic<std::size_t> next{0};
  runParts(n, std::min(parts, deferred.size()), [&](std::size_t, std::uint32_t, std::uint32_t) {
    StringSorter sorter(strings, keys, repeated);
    for (std::size_t k = next++; k < deferred.size(); k = next++) sorter.sortDeferred(deferred[k]);
  });
}
