// The folder reader: what a listing holds, the memory budget and its
// answers, cancel, stop (also with a read that never returns), requests
// that wait for room in the ring and one that can never fit.
#include "launcher/core/explorer/listing_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

#include "tests/launcher/core/explorer/fake_folder_source.h"
#include "tests/launcher/core/explorer/worker_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::u16string>;

struct WorkerFixture {
  std::shared_ptr<tansy::AutoResetEvent> results = std::make_shared<tansy::AutoResetEvent>();
  std::shared_ptr<FakeFolderSource> source = std::make_shared<FakeFolderSource>();
  std::unique_ptr<ListingWorker> worker = std::make_unique<ListingWorker>(results, source);

  std::optional<TakenAnswer> next(std::chrono::milliseconds limit = 10s) {
    return nextAnswer(*worker, *results, limit);
  }
  // True when no answer comes within a short while.
  bool quiet() { return !next(150ms).has_value(); }
};

void makeFile(const std::u16string& path) { std::ofstream(std::filesystem::path(path)) << "x"; }

TEST(ListingWorker, ReadsARealFolderIntoDisplayOrder) {
  test_support::TempDir dir;
  for (const char16_t* name : {u"b.txt", u"A.txt", u".hidden", u"日本語.txt"}) {
    makeFile(dir.file(name));
  }
  for (const char16_t* name : {u"sub", u"Sub2"}) {
    std::filesystem::create_directory(std::filesystem::path(dir.file(name)));
  }

  auto results = std::make_shared<tansy::AutoResetEvent>();
  ListingWorker worker(results, systemFolderSource());
  worker.postBudget(1 << 20);
  ASSERT_TRUE(worker.postList(dir.path(), tagCookie(5)));
  const auto answer = nextAnswer(worker, *results);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->kind, ResponseKind::listed);
  EXPECT_TRUE(answer->success);
  EXPECT_EQ(answer->tag, 5u);
  const FolderListing& listing = *answer->listing;
  // Folders first, then code-unit order: upper case before lower case.
  EXPECT_EQ(namesOf(listing),
            (Names{u"Sub2", u"sub", u".hidden", u"A.txt", u"b.txt", u"日本語.txt"}));
  EXPECT_EQ(listing.folderCount(), 2u);
  EXPECT_EQ(listing.longestName(), 7u);
  EXPECT_EQ(listing.folderPath(), dir.path());
  EXPECT_EQ(listing.path(listing.entries()[0]), dir.path() + u"/Sub2");
  const std::uint32_t characters =
      static_cast<std::uint32_t>(dir.path().size()) + 2 + 4 + 5 + 8 + 6 + 6 + 8;
  EXPECT_EQ(listing.bufferLength(), characters);
  EXPECT_EQ(listing.size(), 2 * characters + 12 * 6);
}

TEST(ListingWorker, AFolderThatCannotBeReadGivesAnEmptyFailedListing) {
  test_support::TempDir dir;
  auto results = std::make_shared<tansy::AutoResetEvent>();
  ListingWorker worker(results, systemFolderSource());
  worker.postBudget(1 << 20);
  worker.postList(dir.file(u"missing"), tagCookie(1));
  const auto answer = nextAnswer(worker, *results);
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->success);
  EXPECT_EQ(answer->listing->entryCount(), 0u);
  EXPECT_EQ(answer->listing->folderPath(), dir.file(u"missing"));
}

TEST(ListingWorker, RunningOutOfMemoryInAReadGivesAnEmptyFailedListing) {
  WorkerFixture f;
  f.source->addFolder(u"/r", {u"a", u"b", u"c", u"d"});
  f.source->failHalfWay(u"/r");
  f.worker->postBudget(1 << 20);
  f.worker->postList(u"/r", tagCookie(1));
  const auto answer = f.next();
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->success);
  EXPECT_EQ(answer->listing->entryCount(), 0u);
  EXPECT_EQ(answer->listing->size(), 2 * (2 + 2u));
}

// Over the limit the worker reads nothing, answers once, and waits for a
// message that changes something: more list requests and a released 0 do
// not; a released amount, a budget and a cancel do.
TEST(ListingWorker, OverBudgetItAnswersOnceAndReadsNothingUntilMemoryIsReleased) {
  WorkerFixture f;
  for (const char16_t* name : {u"/a", u"/b", u"/c", u"/d"}) {
    f.source->addFolder(name, {u"one", u"two"});
  }
  const std::uint32_t size = 2 * (2 + 2 + 4 + 4) + 12 * 2;  // one of these listings

  // The limit is 0 until a budget arrives: one read, then over budget.
  f.worker->postList(u"/a", tagCookie(1));
  f.worker->postList(u"/b", tagCookie(2));
  auto answer = f.next();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->kind, ResponseKind::listed);
  EXPECT_EQ(answer->listing->size(), size);
  answer = f.next();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->kind, ResponseKind::overBudget);
  EXPECT_EQ(answer->excess, size);
  EXPECT_EQ(answer->tag, 2u) << "the over-budget answer names the request that waits";

  f.worker->postList(u"/c", tagCookie(3));
  f.worker->postReleased(0);
  EXPECT_TRUE(f.quiet()) << "a wake-up that changes nothing brings no second over-budget answer";
  EXPECT_EQ(f.source->reads(u"/b"), 0);

  f.worker->postReleased(size);
  answer = f.next();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->kind, ResponseKind::listed);
  EXPECT_EQ(answer->tag, 2u);
  answer = f.next();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->kind, ResponseKind::overBudget)
      << "released memory changed the state: a new answer";
  EXPECT_EQ(answer->tag, 3u);
  EXPECT_TRUE(f.quiet());

  // A budget counts the memory as 0; it takes effect at the next wake-up.
  f.worker->postBudget(10 * size);
  EXPECT_TRUE(f.quiet()) << "a budget does not wake the worker";
  f.worker->postList(u"/d", tagCookie(4));
  for (std::uint32_t tag : {3u, 4u}) {
    answer = f.next();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->kind, ResponseKind::listed);
    EXPECT_EQ(answer->tag, tag);
  }
  EXPECT_EQ(f.source->totalReads(), 4) << "every folder read once";
}

TEST(ListingWorker, ACancelForgetsUnansweredRequestsButNotAnswersAlreadyPosted) {
  WorkerFixture f;
  for (const char16_t* name : {u"/done", u"/slow", u"/x", u"/y", u"/z"}) {
    f.source->addFolder(name, {u"f"});
  }
  f.worker->postBudget(1 << 20);
  f.worker->postList(u"/done", tagCookie(1));
  ASSERT_TRUE(f.source->waitUntilReading(u"/done"));
  f.source->block(u"/slow");
  f.worker->postList(u"/slow", tagCookie(2));
  ASSERT_TRUE(f.source->waitUntilReading(u"/slow"));
  f.worker->postList(u"/x", tagCookie(3));
  f.worker->postList(u"/y", tagCookie(4));
  f.worker->postCancel();
  f.source->release();

  std::vector<std::uint32_t> tags;
  while (auto answer = f.next(300ms)) tags.push_back(answer->tag);
  EXPECT_EQ(tags, (std::vector<std::uint32_t>{1, 2})) << "the read under way is still answered";
  EXPECT_EQ(f.source->reads(u"/x"), 0);
  EXPECT_EQ(f.source->reads(u"/y"), 0);

  f.worker->postList(u"/z", tagCookie(5));
  const auto answer = f.next();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->tag, 5u);
}

TEST(ListingWorker, StopEndsTheThreadWithoutReadingPendingRequests) {
  WorkerFixture f;
  for (const char16_t* name : {u"/a", u"/b", u"/c"}) f.source->addFolder(name, {u"f"});
  // Limit 0: after /a the worker waits over budget with /b and /c pending.
  for (std::uint32_t i = 0; i < 3; ++i) {
    f.worker->postList(i == 0 ? u"/a" : i == 1 ? u"/b" : u"/c", tagCookie(i));
  }
  ASSERT_TRUE(f.source->waitUntilReading(u"/a"));
  ASSERT_TRUE(f.next().has_value());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(f.worker->stop());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_EQ(f.source->reads(u"/b"), 0);
  EXPECT_EQ(f.source->reads(u"/c"), 0);
}

// A read that never returns (a dead share) must not hold the caller: stop
// lets the thread go after its time, and the thread, once its read returns,
// ends on its own and frees what it shared (the sanitizers would see a use
// after free or a leak).
TEST(ListingWorker, StopLetsAThreadStuckInAReadGo) {
  WorkerFixture f;
  f.source->addFolder(u"/dead", {u"f"});
  f.source->block(u"/dead");
  f.worker->postBudget(1 << 20);
  f.worker->postList(u"/dead", tagCookie(1));
  ASSERT_TRUE(f.source->waitUntilReading(u"/dead"));

  const std::weak_ptr<FakeFolderSource> source = f.source;
  const std::weak_ptr<tansy::AutoResetEvent> results = f.results;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(f.worker->stop(100ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
  f.worker.reset();
  f.results.reset();
  std::shared_ptr<FakeFolderSource> held = std::move(f.source);
  held->release();
  held.reset();

  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while ((!source.expired() || !results.expired()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(source.expired()) << "the thread let go still holds the folder source";
  EXPECT_TRUE(results.expired()) << "the thread let go still holds the results event";
}

// The destructor and the search's destruction stop with the default bound:
// a read that never returns must not keep the launcher from ending.
TEST(ListingWorker, StopWithoutALimitStillLetsAStuckReadGo) {
  WorkerFixture f;
  f.source->addFolder(u"/dead", {u"f"});
  f.source->block(u"/dead");
  f.worker->postBudget(1 << 20);
  f.worker->postList(u"/dead", tagCookie(1));
  ASSERT_TRUE(f.source->waitUntilReading(u"/dead"));
  auto stopping = std::async(std::launch::async, [&f] { return f.worker->stop(); });
  const bool returned = stopping.wait_for(60s) == std::future_status::ready;
  f.source->release();
  EXPECT_TRUE(returned) << "stop() waited for a read that does not end";
  EXPECT_FALSE(stopping.get()) << "the thread was still reading: stop() must report it let it go";
}

// More requests than the request ring holds, and more answers than the
// response ring holds: the requests wait in order in the window thread's
// queue, the worker waits for room for its answers, and every folder is
// answered once, in order.
TEST(ListingWorker, RequestsThatDoNotFitWaitInOrderAndAllAreAnswered) {
  WorkerFixture f;
  const std::u16string longName(150, u'n');
  std::vector<std::u16string> paths;
  for (int i = 0; i < 600; ++i) {
    paths.push_back(u"/" + longName + std::u16string(u"/") +
                    std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + decimal(i));
    f.source->addFolder(paths.back(), {u"f"});
  }
  f.worker->postBudget(0xFFFFFFFF);
  f.source->block(paths[0]);
  ASSERT_TRUE(f.worker->postList(paths[0], tagCookie(0)));
  ASSERT_TRUE(f.source->waitUntilReading(paths[0]));
  for (std::uint32_t i = 1; i < paths.size(); ++i) {
    ASSERT_TRUE(f.worker->postList(paths[i], tagCookie(i)));
  }
  EXPECT_GT(f.worker->queuedRequests(), 0u) << "the ring should have filled up";
  f.source->release();

  std::vector<std::uint32_t> tags;
  while (tags.size() < paths.size()) {
    auto answer = f.next();
    ASSERT_TRUE(answer.has_value()) << "answers stopped after " << tags.size();
    ASSERT_EQ(answer->listing->folderPath(), paths[answer->tag]);
    tags.push_back(answer->tag);
  }
  for (std::uint32_t i = 0; i < tags.size(); ++i) ASSERT_EQ(tags[i], i);
  EXPECT_EQ(f.worker->queuedRequests(), 0u);
  EXPECT_EQ(f.source->totalReads(), static_cast<int>(paths.size()));
}

// Over its budget, with far more list requests waiting in the window
// thread's queue than the ring holds: the released amount and the budget
// that free the worker must not wait behind them, and the worker must bring
// the window back to move the queue on. Only the results event drives the
// window here, as in the launcher.
TEST(ListingWorker, ReleasedAndBudgetPassListRequestsWaitingForRoom) {
  WorkerFixture f;
  const std::u16string longName(150, u'n');
  std::vector<std::u16string> paths;
  for (int i = 0; i < 600; ++i) {
    paths.push_back(u"/" + longName + u"/" + decimal(i));
    f.source->addFolder(paths.back(), {u"f"});
  }
  f.worker->postBudget(1);
  // The first read holds the worker while the ring fills up.
  f.source->block(paths[0]);
  ASSERT_TRUE(f.worker->postList(paths[0], tagCookie(0)));
  ASSERT_TRUE(f.source->waitUntilReading(paths[0]));
  for (std::uint32_t i = 1; i < paths.size(); ++i) {
    ASSERT_TRUE(f.worker->postList(paths[i], tagCookie(i)));
  }
  EXPECT_GT(f.worker->queuedRequests(), 300u) << "the ring should have filled up";
  f.source->release();

  auto answer = f.next(5s);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->kind, ResponseKind::listed);
  const std::uint32_t size = answer->listing->size();
  answer = f.next(5s);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->kind, ResponseKind::overBudget);
  EXPECT_EQ(answer->tag, 1u);

  ASSERT_GT(f.worker->queuedRequests(), 0u) << "list requests should still wait for room";
  f.worker->postReleased(size);
  answer = f.next(5s);
  ASSERT_TRUE(answer.has_value()) << "the released amount waited behind the queued list requests";
  EXPECT_EQ(answer->kind, ResponseKind::listed);
  EXPECT_EQ(answer->tag, 1u);
  answer = f.next(5s);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->kind, ResponseKind::overBudget);

  // A budget takes effect at the worker's next wake-up.
  f.worker->postBudget(0xFFFFFFFF);
  f.worker->postReleased(0);
  for (std::uint32_t tag = 2; tag < paths.size(); ++tag) {
    answer = f.next(5s);
    ASSERT_TRUE(answer.has_value()) << "answers stopped before request " << tag << " with "
                                    << f.worker->queuedRequests() << " requests queued";
    ASSERT_EQ(answer->kind, ResponseKind::listed);
    ASSERT_EQ(answer->tag, tag);
  }
  EXPECT_EQ(f.worker->queuedRequests(), 0u);
  EXPECT_EQ(f.source->totalReads(), static_cast<int>(paths.size()));
}

TEST(ListingWorker, APathTooLongForTheRingIsRefusedAtOnce) {
  WorkerFixture f;
  const Cookie cookie = tagCookie(1);
  const std::size_t longest = ListingWorker::maxPathLength(cookie.size);
  EXPECT_GT(longest, 4000u);
  EXPECT_FALSE(f.worker->postList(std::u16string(longest + 1, u'a'), cookie));
  f.worker->postBudget(1 << 20);
  ASSERT_TRUE(f.worker->postList(std::u16string(longest, u'a'), cookie));
  const auto answer = f.next();
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->success);
  EXPECT_EQ(answer->listing->folderPath().size(), longest);
}

// A cancel also drops the list requests still waiting in the window
// thread's queue: those folders are never read.
TEST(ListingWorker, ACancelDropsQueuedListRequests) {
  WorkerFixture f;
  f.source->addFolder(u"/first", {u"f"});
  f.source->block(u"/first");
  f.worker->postBudget(0xFFFFFFFF);
  f.worker->postList(u"/first", tagCookie(0));
  ASSERT_TRUE(f.source->waitUntilReading(u"/first"));
  const std::u16string padding(300, u'p');
  auto pathOf = [&](std::uint32_t tag) {
    return u"/" + padding + u"/" + std::u16string(1, char16_t(u'0' + tag % 10)) +
           std::u16string(tag / 10, u'x');
  };
  std::uint32_t tag = 1;
  while (f.worker->queuedRequests() == 0) {
    f.worker->postList(pathOf(tag), tagCookie(tag));
    ++tag;
  }
  const std::uint32_t firstQueued = tag - 1;
  for (int more = 0; more < 5; ++more, ++tag) f.worker->postList(pathOf(tag), tagCookie(tag));
  f.worker->postCancel();
  EXPECT_LE(f.worker->queuedRequests(), 1u) << "only the cancel may wait";
  f.source->release();
  auto answer = f.next();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->tag, 0u);
  while (f.next(300ms)) {}
  for (std::uint32_t t = firstQueued; t < tag; ++t) {
    EXPECT_EQ(f.source->reads(pathOf(t)), 0) << "request " << t;
  }
}

}  // namespace
