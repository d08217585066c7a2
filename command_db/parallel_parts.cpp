#include "command_db/parallel_parts.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

ThreadUse ThreadUse::machine() {
  const unsigned hardware = std::thread::hardware_concurrency();
  ThreadUse use;
  use.maxThreads = std::clamp(hardware, 1u, 8u);
  use.minItemsPerPart = 1u << 15;
  return use;
}

std::size_t partCount(std::uint32_t count, const ThreadUse& use) {
  const std::uint32_t perPart = std::max<std::uint32_t>(use.minItemsPerPart, 1);
  const std::size_t byCount = std::max<std::size_t>(count / perPart, 1);
  return std::min<std::size_t>(std::max(use.maxThreads, 1u), byCount);
}

// Each part stores its own exception; only the threads write them, and the
// join orders those writes before the calling thread reads them.
void runParts(
    std::uint32_t count, std::size_t parts,
    const std::function<void(std::size_t part, std::uint32_t begin, std::uint32_t end)>& work) {
  parts = std::max<std::size_t>(parts, 1);
  auto bound = [&](std::size_t part) {
    return static_cast<std::uint32_t>(std::uint64_t{count} * part / parts);
  };
  std::vector<std::exception_ptr> failures(parts);
  auto run = [&](std::size_t part) {
    try {
      work(part, bound(part), bound(part + 1));
    } catch (...) {
      failures[part] = std::current_exception();
    }
  };

  // Both reserved before any thread starts, so that nothing can throw while
  // one runs (a joinable thread must not be destroyed).
  std::vector<std::thread> threads;
  threads.reserve(parts - 1);
  std::vector<std::size_t> here;
  here.reserve(parts);
  here.push_back(0);
  for (std::size_t part = 1; part < parts; ++part) {
    try {
      threads.emplace_back(run, part);
    } catch (const std::system_error&) {
      here.push_back(part);
    }
  }
  for (const std::size_t part : here) run(part);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}
