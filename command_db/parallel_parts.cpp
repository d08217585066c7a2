#include "command_db/parallel_parts.h"

#include <algorithm>
#include <atomic>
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

ThreadUse ThreadUse::machineKept() {
  ThreadUse use = machine();
  use.minItemsPerPart = 1u << 13;
  use.backgroundYields = std::thread::hardware_concurrency() <= 1;
  return use;
}

std::size_t partCount(std::uint32_t count, const ThreadUse& use) {
  const std::uint32_t perPart = std::max<std::uint32_t>(use.minItemsPerPart, 1);
  const std::size_t byCount = std::max<std::size_t>(count / perPart, 1);
  return std::min<std::size_t>(std::max(use.maxThreads, 1u), byCount);
}

namespace {

std::uint32_t partBound(std::uint32_t count, std::size_t parts, std::size_t part) {
  return static_cast<std::uint32_t>(std::uint64_t{count} * part / parts);
}

void rethrowFirst(const std::vector<std::exception_ptr>& failures) {
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace

// Each part stores its own exception; only the threads write them, and the
// join orders those writes before the calling thread reads them.
void runParts(std::uint32_t count, std::size_t parts, const PartWork& work) {
  parts = std::max<std::size_t>(parts, 1);
  std::vector<std::exception_ptr> failures(parts);
  auto run = [&](std::size_t part) {
    try {
      work(part, partBound(count, parts, part), partBound(count, parts, part + 1));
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
  rethrowFirst(failures);
}

// One run: its parts go to whoever claims them next. Each part stores its
// own exception; the mutex that every thread takes on leaving the job orders
// those writes before the calling thread reads them.
struct PartThreads::Job {
  std::uint32_t count;
  std::size_t parts;
  const PartWork& work;
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> failures;

  Job(std::uint32_t count, std::size_t parts, const PartWork& work)
      : count(count), parts(parts), work(work), failures(parts) {}

  void claimParts() {
    for (std::size_t part; (part = next.fetch_add(1, std::memory_order_relaxed)) < parts;) {
      try {
        work(part, partBound(count, parts, part), partBound(count, parts, part + 1));
      } catch (...) {
        failures[part] = std::current_exception();
      }
    }
  }
};

PartThreads::PartThreads(ThreadUse use) : use_(use) {}

std::size_t PartThreads::partsFor(std::uint32_t count, const ThreadUse& use) {
  constexpr std::size_t kPartsPerThread = 4;
  const std::size_t threads = partCount(count, use);
  return threads == 1 ? 1 : threads * kPartsPerThread;
}

PartThreads::~PartThreads() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Once the starter has ended, no thread is added any more.
  if (starter_.joinable()) starter_.join();
  for (std::thread& helper : helpers_) helper.join();
}

void PartThreads::start() { startThreads(std::max(use_.maxThreads, 1u) - 1); }

// A thread that cannot be started leaves its share to the others. None are
// wanted for the runs of one part; background work still wants one.
void PartThreads::startThreads(unsigned wanted) {
  if (started_ || wanted == 0) return;
  started_ = true;
  helpers_.reserve(wanted - 1);
  try {
    starter_ = std::thread([this, wanted] {
      startHelpers(wanted - 1);
      serve();
    });
  } catch (const std::system_error&) {}
}

bool PartThreads::background(std::function<bool()> step) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    background_ = std::make_shared<std::function<bool()>>(std::move(step));
  }
  startThreads(std::max(use_.maxThreads, 2u) - 1);
  wake_.notify_all();
  if (starter_.joinable()) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  background_.reset();
  return false;
}

PartThreads::Hold::Hold(PartThreads& threads) : threads_(threads) {
  std::lock_guard<std::mutex> lock(threads_.mutex_);
  ++threads_.holds_;
}

PartThreads::Hold::~Hold() {
  bool resume;
  {
    std::lock_guard<std::mutex> lock(threads_.mutex_);
    resume = --threads_.holds_ == 0 && threads_.background_ && threads_.use_.backgroundYields;
  }
  if (resume) threads_.wake_.notify_all();
}

bool PartThreads::backgroundOpen() const {
  return background_ != nullptr && !(holds_ > 0 && use_.backgroundYields);
}

// Room was reserved, so a started thread is always held (a joinable thread
// must not be destroyed). helpers_ is the starter's until the destructor has
// joined it.
void PartThreads::startHelpers(unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    try {
      helpers_.emplace_back([this] { serve(); });
    } catch (const std::system_error&) {
      return;
    }
  }
}

// A run goes before background work: a thread between two steps joins the
// run first.
void PartThreads::serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  // A thread that starts while a run goes on joins it.
  std::uint64_t seen = 0;
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen || backgroundOpen(); });
    if (stopping_) return;
    if (generation_ != seen) {
      seen = generation_;
      Job* const job = job_;
      if (job == nullptr) continue;  // woke after the run had ended
      ++busy_;
      lock.unlock();
      job->claimParts();
      lock.lock();
      if (--busy_ == 0) idle_.notify_all();
      continue;
    }
    // The work stays alive while a step runs, even when it is replaced.
    const std::shared_ptr<std::function<bool()>> step = background_;
    lock.unlock();
    bool more = false;
    try {
      more = (*step)();
    } catch (...) {
      // The work's owner finds it unfinished and does the rest itself.
    }
    lock.lock();
    if (!more && background_ == step) background_.reset();
  }
}

void PartThreads::run(std::uint32_t count, std::size_t parts, const PartWork& work) {
  parts = std::max<std::size_t>(parts, 1);
  Job job(count, parts, work);
  if (parts == 1) {
    job.claimParts();
    rethrowFirst(job.failures);
    return;
  }
  start();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    ++generation_;
  }
  wake_.notify_all();
  job.claimParts();
  {
    // Every part is claimed; those still running hold busy_ up. No thread
    // can join the job once it is taken away.
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = nullptr;
    idle_.wait(lock, [&] { return busy_ == 0; });
  }
  rethrowFirst(job.failures);
}
