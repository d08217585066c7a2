// Scans of the whole command table split over threads, for the database of a
// million commands: the calling thread (the launcher's window thread) takes
// the first part itself and waits for the others, so to the caller the scan
// is one synchronous call.
#ifndef RUVO_COMMAND_DB_PARALLEL_PARTS_H
#define RUVO_COMMAND_DB_PARALLEL_PARTS_H

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct ThreadUse {
  // At most this many parts, the calling thread's included; 1 runs
  // everything on the calling thread.
  unsigned maxThreads = 1;
  // No part of fewer items, unless there is only one.
  std::uint32_t minItemsPerPart = 1;
  // Whether background work (PartThreads::background) stops while a
  // search holds the threads (PartThreads::Hold): on a machine of one core
  // it would take the processor from the keystroke.
  bool backgroundYields = false;

  // As many threads as the machine runs at once, up to 8, with parts of at
  // least 32 768 items: a smaller part costs less than starting a thread.
  static ThreadUse machine();
  // The same for PartThreads, whose parts cost a wake-up rather than a
  // thread start: parts of at least 8192 items; background work yields to
  // searches when the machine runs one thread at a time.
  static ThreadUse machineKept();
};

// The number of parts into which `count` items are split.
std::size_t partCount(std::uint32_t count, const ThreadUse& use);

using PartWork = std::function<void(std::size_t part, std::uint32_t begin, std::uint32_t end)>;

// Calls work(part, begin, end) for `parts` consecutive ranges that cover
// [0, count), part 0 on the calling thread and the others each on a thread of
// its own (or on the calling thread too, when a thread cannot be started).
// Returns when every part has ended; then rethrows the exception of the
// lowest part that threw, if any.
void runParts(std::uint32_t count, std::size_t parts, const PartWork& work);

// Threads kept for the scans of one owner (the launcher's search), so that a
// scan on every keystroke wakes threads instead of starting them: a start
// costs some tens of microseconds each, which at 100 000 commands is a good
// part of the scan. They are started by start() or by the first run that has
// more than one part, so a small database never has any, and they wait
// between runs without using the processor. Between runs they may also do
// background work (the search index after a load), which a run always goes
// before. One caller at a time.
class PartThreads {
 public:
  // While one exists, background work waits, when use().backgroundYields,
  // except as far as a thread is in the middle of a step.
  class Hold {
   public:
    explicit Hold(PartThreads& threads);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    PartThreads& threads_;
  };

  explicit PartThreads(ThreadUse use);
  ~PartThreads();
  PartThreads(const PartThreads&) = delete;
  PartThreads& operator=(const PartThreads&) = delete;

  const ThreadUse& use() const { return use_; }

  // The parts to give run() for count items: four for each thread that
  // partCount(count, use) allows, so that the threads that wake first take
  // on the share of those that wake late (after a load they have waited
  // long), or one.
  static std::size_t partsFor(std::uint32_t count, const ThreadUse& use);
  std::size_t partsFor(std::uint32_t count) const { return partsFor(count, use_); }

  // Starts the threads now, without waiting for them: the caller goes on
  // while the first thread starts the others.
  void start();

  // As runParts. The parts are claimed in turn by the calling thread and the
  // waiting ones, so a thread that is slow to wake leaves its part to the
  // others, and the calling thread does everything when none could start.
  void run(std::uint32_t count, std::size_t parts, const PartWork& work);

  // Work for the threads while no run needs them: step() is called again
  // and again, by any of them at once, until one call returns false. Each
  // step is to be short (a run waits for the steps in progress before the
  // threads join it). Starts the threads, at least one even when
  // use().maxThreads is 1, and returns at once; replaces earlier background
  // work, whose steps in progress still end. step must stay callable until
  // it has returned false or the threads are destroyed. False when no
  // thread could be started: then nothing calls step.
  bool background(std::function<bool()> step);

 private:
  struct Job;

  void startThreads(unsigned wanted);
  void startHelpers(unsigned count);
  void serve();
  // Under mutex_: whether a thread may take a background step now.
  bool backgroundOpen() const;

  const ThreadUse use_;
  bool started_ = false;
  // The first thread starts the others, so that the run that needs them
  // first does not wait for their starts: it claims parts meanwhile.
  std::thread starter_;
  std::vector<std::thread> helpers_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  // Guarded by mutex_: the job the threads may join (null between runs), a
  // number that changes with each job, how many threads are inside a job,
  // and whether the threads are to end.
  Job* job_ = nullptr;
  std::uint64_t generation_ = 0;
  unsigned busy_ = 0;
  bool stopping_ = false;
  // Guarded by mutex_: the background work (null when there is none or it
  // is done) and how many Holds exist.
  std::shared_ptr<std::function<bool()>> background_;
  unsigned holds_ = 0;
};

#endif
