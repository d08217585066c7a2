// The health check on a thread of its own, so that the window stays usable
// while slow disks and servers are asked. The thread works on its snapshot
// and hands what it finds over through a lock it shares with the owner;
// it never touches the database or a window. The owner takes the findings
// whenever it likes (the dialog on a timer) and is told once, on the worker
// thread, when the run has ended.
//
// Everything except the thread itself runs on the owner's thread.
#ifndef RUVO_KEYWORD_MANAGER_CORE_HEALTH_CHECK_WORKER_H
#define RUVO_KEYWORD_MANAGER_CORE_HEALTH_CHECK_WORKER_H

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "keyword_manager/core/health_check.h"

// What the worker handed over since the last take().
struct HealthCheckHandover {
  enum class State { running, finished, cancelled, failed };
  std::vector<HealthFinding> findings;
  // Commands looked at so far, of the snapshot's size.
  std::size_t checked = 0;
  State state = State::running;
  // For failed: the message of what stopped the thread.
  std::u16string failure;
};

class HealthCheckWorker {
 public:
  static constexpr std::chrono::milliseconds kStopWait{2000};
  // Called on the worker thread to make the probe it checks with, so that
  // whatever the probe needs per thread (COM for the shell's shortcuts) is
  // the thread's own; the probe is destroyed on that thread too.
  using ProbeMaker = std::function<std::unique_ptr<HealthProbe>()>;
  // Called once on the worker thread when the run has ended (also when it
  // failed or was cancelled), unless stop() came first. It is called with
  // the handover locked: it must only signal (post a message, set an
  // event), never wait or call into the worker.
  using EndNotice = std::function<void()>;

  // Starts the thread. Failure throws tansy::WinApiError
  // "スレッドの作成に失敗しました。".
  HealthCheckWorker(std::shared_ptr<const std::vector<CheckedCommand>> commands,
                    HealthCheckOptions options, ProbeMaker makeProbe, EndNotice ended);
  // stop().
  ~HealthCheckWorker();
  HealthCheckWorker(const HealthCheckWorker&) = delete;
  HealthCheckWorker& operator=(const HealthCheckWorker&) = delete;

  std::size_t total() const { return total_; }

  // The thread stops before the next command; its findings so far stay to
  // be taken, and the run ends as cancelled.
  void cancel();
  // Moves the findings handed over since the last call out; the state and
  // count are the latest.
  HealthCheckHandover take();

  // Cancels, then waits for the thread at most `limit`. A thread still stuck
  // in a call then (a server that does not answer) is let go: it ends on its
  // own when the call returns, and nothing it touches is freed before that.
  // No end notice comes after stop(). True when the thread ended in time.
  // Later calls do nothing.
  bool stop(std::chrono::milliseconds limit = kStopWait);

 private:
  struct Channel;
  static void run(std::shared_ptr<Channel> channel);

  std::shared_ptr<Channel> channel_;
  std::size_t total_ = 0;
  std::thread thread_;
  bool stopped_ = false;
};

#endif
