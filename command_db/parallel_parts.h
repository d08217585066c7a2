// Scans of the whole command table split over threads, for the database of a
// million commands: the calling thread (the launcher's window thread) takes
// the first part itself and waits for the others, so to the caller the scan
// is one synchronous call.
#ifndef RUVO_COMMAND_DB_PARALLEL_PARTS_H
#define RUVO_COMMAND_DB_PARALLEL_PARTS_H

#include <cstddef>
#include <cstdint>
#include <functional>

struct ThreadUse {
  // At most this many parts, the calling thread's included; 1 runs
  // everything on the calling thread.
  unsigned maxThreads = 1;
  // No part of fewer items, unless there is only one.
  std::uint32_t minItemsPerPart = 1;

  // As many threads as the machine runs at once, up to 8, with parts of at
  // least 32 768 items: a smaller part costs less than starting a thread.
  static ThreadUse machine();
};

// The number of parts into which `count` items are split.
std::size_t partCount(std::uint32_t count, const ThreadUse& use);

// Calls work(part, begin, end) for `parts` consecutive ranges that cover
// [0, count), part 0 on the calling thread and the others each on a thread of
// its own (or on the calling thread too, when a thread cannot be started).
// Returns when every part has ended; then rethrows the exception of the
// lowest part that threw, if any.
void runParts(
    std::uint32_t count, std::size_t parts,
    const std::function<void(std::size_t part, std::uint32_t begin, std::uint32_t end)>& work);

#endif
