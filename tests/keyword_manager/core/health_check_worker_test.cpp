// The health check on its worker thread: what it hands over while it runs
// and at the end, cancellation, a thread stuck in a call, a probe that
// cannot be made, and findings that map back to a database edited while
// the check ran. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "keyword_manager/core/health_check_worker.h"
#include "tests/keyword_manager/core/fake_health_probe.h"
#include "utility/exception.h"

namespace {

using State = HealthCheckHandover::State;
using namespace std::chrono_literals;

// Where the test and the worker thread meet: a path whose probe blocks
// until the test opens the gate, and what the thread did.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  std::u16string path;  // the probe of this path waits
  bool reached = false;
  bool open = false;
  int ended = 0;
  bool probeGone = false;
  std::thread::id madeOn;
  std::thread::id goneOn;

  void openGate() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      open = true;
    }
    changed.notify_all();
  }
  // Waits (at most ten seconds) until the condition holds.
  template <typename Condition>
  bool waitUntil(Condition condition) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, 10s, condition);
  }
};

class GatedProbe : public km_test::FakeHealthProbe {
 public:
  explicit GatedProbe(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {
    probePresentRoot();
    std::lock_guard<std::mutex> lock(gate_->mutex);
    gate_->madeOn = std::this_thread::get_id();
  }
  ~GatedProbe() override {
    {
      std::lock_guard<std::mutex> lock(gate_->mutex);
      gate_->probeGone = true;
      gate_->goneOn = std::this_thread::get_id();
    }
    gate_->changed.notify_all();
  }
  EntryAnswer probeEntry(const std::u16string& path) override {
    std::unique_lock<std::mutex> lock(gate_->mutex);
    if (path == gate_->path) {
      gate_->reached = true;
      gate_->changed.notify_all();
      gate_->changed.wait(lock, [this] { return gate_->open; });
    }
    lock.unlock();
    return FakeHealthProbe::probeEntry(path);
  }

 private:
  void probePresentRoot() {
    present(u"C:/");
    present(u"C:/gate.exe");
  }
  std::shared_ptr<Gate> gate_;
};

class HealthCheckWorkerTest : public ::testing::Test {
 protected:
  std::unique_ptr<HealthCheckWorker> start(std::vector<CheckedCommand> commands) {
    snapshot = std::make_shared<const std::vector<CheckedCommand>>(std::move(commands));
    std::shared_ptr<Gate> shared = gate;
    return std::make_unique<HealthCheckWorker>(
        snapshot, HealthCheckOptions{}, [shared] { return std::make_unique<GatedProbe>(shared); },
        [shared] {
          // Called with the handover locked: only a signal.
          {
            std::lock_guard<std::mutex> lock(shared->mutex);
            ++shared->ended;
          }
          shared->changed.notify_all();
        });
  }
  static std::vector<CheckedCommand> commands(const std::vector<std::u16string>& paths) {
    std::vector<CheckedCommand> list;
    for (const std::u16string& path : paths) {
      list.push_back(CheckedCommand{static_cast<CommandStore::Id>(100 + list.size()), u"k", path});
    }
    return list;
  }
  static std::vector<std::size_t> indices(const std::vector<HealthFinding>& findings) {
    std::vector<std::size_t> out;
    for (const HealthFinding& finding : findings) out.push_back(finding.index);
    return out;
  }

  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  std::shared_ptr<const std::vector<CheckedCommand>> snapshot;
};

TEST_F(HealthCheckWorkerTest, HandsOverWhileRunningAndTellsTheEndOnce) {
  gate->path = u"C:/gate.exe";
  auto worker = start(commands({u"C:/a.exe", u"C:/gate.exe", u"C:/b.exe"}));
  EXPECT_EQ(3u, worker->total());
  ASSERT_TRUE(gate->waitUntil([&] { return gate->reached; }));

  HealthCheckHandover first = worker->take();
  EXPECT_EQ(State::running, first.state);
  EXPECT_EQ(1u, first.checked);
  EXPECT_EQ(std::vector<std::size_t>{0}, indices(first.findings));
  {
    std::lock_guard<std::mutex> lock(gate->mutex);
    EXPECT_EQ(0, gate->ended);
  }

  gate->openGate();
  ASSERT_TRUE(gate->waitUntil([&] { return gate->ended > 0 && gate->probeGone; }));
  HealthCheckHandover last = worker->take();
  EXPECT_EQ(State::finished, last.state);
  EXPECT_EQ(3u, last.checked);
  EXPECT_EQ(std::vector<std::size_t>{2}, indices(last.findings)) << "handed over twice, or lost";
  EXPECT_TRUE(worker->take().findings.empty());
  EXPECT_TRUE(worker->stop());

  std::lock_guard<std::mutex> lock(gate->mutex);
  EXPECT_EQ(1, gate->ended);
  // The probe belongs to the worker thread from start to end.
  EXPECT_NE(std::this_thread::get_id(), gate->madeOn);
  EXPECT_EQ(gate->madeOn, gate->goneOn);
}

TEST_F(HealthCheckWorkerTest, ACancelledRunKeepsWhatItFoundAndLooksNoFurther) {
  gate->path = u"C:/gate.exe";
  auto worker = start(commands({u"C:/a.exe", u"C:/gate.exe", u"C:/b.exe", u"C:/c.exe"}));
  ASSERT_TRUE(gate->waitUntil([&] { return gate->reached; }));
  worker->cancel();
  gate->openGate();
  ASSERT_TRUE(gate->waitUntil([&] { return gate->ended > 0; }));
  const HealthCheckHandover taken = worker->take();
  EXPECT_EQ(State::cancelled, taken.state);
  EXPECT_EQ(2u, taken.checked) << "the command at hand is finished, no other begun";
  EXPECT_EQ(std::vector<std::size_t>{0}, indices(taken.findings));
}

TEST_F(HealthCheckWorkerTest, AThreadStuckInACallIsLetGoAndEndsOnItsOwnWithoutNotice) {
  gate->path = u"C:/gate.exe";
  auto worker = start(commands({u"C:/gate.exe", u"C:/a.exe"}));
  ASSERT_TRUE(gate->waitUntil([&] { return gate->reached; }));
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(worker->stop(50ms));
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
  EXPECT_TRUE(worker->stop()) << "a second stop does nothing";
  worker.reset();

  // The call returns: the thread ends by itself, on what it still holds.
  gate->openGate();
  ASSERT_TRUE(gate->waitUntil([&] { return gate->probeGone; }));
  {
    std::lock_guard<std::mutex> lock(gate->mutex);
    EXPECT_EQ(0, gate->ended) << "an end notice after stop()";
  }
  // What the thread held goes with it: then only this test holds the gate.
  for (int i = 0; i < 1000 && gate.use_count() > 1; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(1, gate.use_count()) << "the let-go thread never ended";
}

TEST_F(HealthCheckWorkerTest, AProbeThatCannotBeMadeFailsTheRunWithItsMessage) {
  const tansy::Exception failure(u"シェルのオブジェクトが作れません。");
  HealthCheckWorker worker(
      std::make_shared<const std::vector<CheckedCommand>>(commands({u"C:/a.exe"})),
      HealthCheckOptions{}, [&]() -> std::unique_ptr<HealthProbe> { throw failure; },
      [this] {
        {
          std::lock_guard<std::mutex> lock(gate->mutex);
          ++gate->ended;
        }
        gate->changed.notify_all();
      });
  ASSERT_TRUE(gate->waitUntil([&] { return gate->ended > 0; }));
  const HealthCheckHandover taken = worker.take();
  EXPECT_EQ(State::failed, taken.state);
  EXPECT_EQ(failure.message(), taken.failure);
  EXPECT_EQ(0u, taken.checked);
}

// The check works on the snapshot; the database changes under it. Its
// findings name commands by id: they find the command wherever it is now,
// or nothing once it is gone or the database was replaced.
TEST_F(HealthCheckWorkerTest, FindingsMapBackToTheDatabaseAsItIsWhenTheyArrive) {
  CommandStore store;
  store.append(Command{u"gate", u"C:/gate.exe", u"", u""});
  store.append(Command{u"first", u"C:/gone1.exe", u"", u""});
  const CommandStore::Ref second = store.append(Command{u"second", u"C:/gone2.exe", u"", u""});
  store.append(Command{u"third", u"C:/gone3.exe", u"", u""});
  gate->path = u"C:/gate.exe";
  auto worker = start(snapshotOf(store));
  ASSERT_TRUE(gate->waitUntil([&] { return gate->reached; }));

  // Edited while the check waits on its first command.
  store.remove(second);
  store.append(Command{u"added", u"C:/gone2.exe", u"", u""});
  for (CommandStore::Ref ref : store.commands()) {
    if (ref->keyword == u"third")
      store.replace(ref, u"renamed", ref->path, ref->args, ref->comment);
  }
  gate->openGate();
  ASSERT_TRUE(gate->waitUntil([&] { return gate->ended > 0; }));
  const HealthCheckHandover taken = worker->take();
  ASSERT_EQ((std::vector<std::size_t>{1, 2, 3}), indices(taken.findings));
  std::vector<CommandStore::Id> ids;
  for (const HealthFinding& finding : taken.findings) ids.push_back((*snapshot)[finding.index].id);
  std::vector<std::u16string> found;
  for (CommandStore::Ref ref : store.find(ids)) found.push_back(ref->keyword);
  EXPECT_EQ((std::vector<std::u16string>{u"first", u"renamed"}), found);

  store = CommandStore::fromList(store.toList());
  EXPECT_TRUE(store.find(ids).empty()) << "a finding selects a command of a database opened since";
}

}  // namespace
