#include "keyword_manager/core/health_check_worker.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <utility>

#include "utility/exception.h"
#include "utility/last_error.h"
#include "utility/system/auto_reset_event.h"
#include "utility/system/thread_start.h"

// What the two threads share. The thread holds its own reference, so that
// a thread let go by stop() still finds everything it touches. The check
// reports into it directly.
struct HealthCheckWorker::Channel final : HealthCheckSink {
  Channel(std::shared_ptr<const std::vector<CheckedCommand>> commands, HealthCheckOptions options,
          ProbeMaker makeProbe, EndNotice ended)
      : commands(std::move(commands)),
        options(options),
        makeProbe(std::move(makeProbe)),
        ended(std::move(ended)) {}

  // Read-only from the start: both threads read them without the lock.
  const std::shared_ptr<const std::vector<CheckedCommand>> commands;
  const HealthCheckOptions options;
  const ProbeMaker makeProbe;
  const EndNotice ended;

  std::atomic<bool> cancelled{false};
  // Signalled by the thread as the last thing it does.
  tansy::AutoResetEvent finished;

  std::mutex mutex;
  // Under the mutex:
  HealthCheckHandover waiting;
  // Set by stop(): the owner no longer listens for the end notice.
  bool closed = false;

  // HealthCheckSink, on the worker thread.
  void found(HealthFinding finding) override {
    std::lock_guard<std::mutex> lock(mutex);
    waiting.findings.push_back(std::move(finding));
  }
  void progressed(std::size_t checked) override {
    std::lock_guard<std::mutex> lock(mutex);
    waiting.checked = checked;
  }
};

HealthCheckWorker::HealthCheckWorker(std::shared_ptr<const std::vector<CheckedCommand>> commands,
                                     HealthCheckOptions options, ProbeMaker makeProbe,
                                     EndNotice ended)
    : channel_(std::make_shared<Channel>(std::move(commands), options, std::move(makeProbe),
                                         std::move(ended))),
      total_(channel_->commands->size()) {
  thread_ = tansy::startThread(&HealthCheckWorker::run, channel_);
}

HealthCheckWorker::~HealthCheckWorker() { stop(); }

void HealthCheckWorker::run(std::shared_ptr<Channel> channel) {
  using State = HealthCheckHandover::State;
  State state = State::failed;
  std::u16string failure;
  // Nothing may escape a thread function. The probe goes before the end is
  // told, on this thread, which it may belong to.
  try {
    std::unique_ptr<HealthProbe> probe = channel->makeProbe();
    state =
        runHealthCheck(*channel->commands, channel->options, *probe, channel->cancelled, *channel)
            ? State::finished
            : State::cancelled;
  } catch (...) {
    try {
      failure = tansy::currentExceptionMessage();
    } catch (...) {}
  }
  {
    std::lock_guard<std::mutex> lock(channel->mutex);
    channel->waiting.state = state;
    channel->waiting.failure = std::move(failure);
    if (!channel->closed && channel->ended) channel->ended();
  }
  channel->finished.signal();
}

void HealthCheckWorker::cancel() { channel_->cancelled.store(true, std::memory_order_relaxed); }

HealthCheckHandover HealthCheckWorker::take() {
  std::lock_guard<std::mutex> lock(channel_->mutex);
  HealthCheckHandover taken;
  taken.findings.swap(channel_->waiting.findings);
  taken.checked = channel_->waiting.checked;
  taken.state = channel_->waiting.state;
  taken.failure = channel_->waiting.failure;
  return taken;
}

bool HealthCheckWorker::stop(std::chrono::milliseconds limit) {
  if (stopped_) return true;
  stopped_ = true;
  cancel();
  {
    std::lock_guard<std::mutex> lock(channel_->mutex);
    channel_->closed = true;
  }
  return tansy::endThread(thread_, channel_->finished, limit);
}
