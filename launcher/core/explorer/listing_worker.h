// The folder reader of explorer mode: one thread that reads the folders the
// window thread asks for, each completely into a FolderListing, and hands
// them back, within a memory budget. The two threads share only the two
// rings and the events.
#ifndef RUVO_LAUNCHER_CORE_EXPLORER_LISTING_WORKER_H
#define RUVO_LAUNCHER_CORE_EXPLORER_LISTING_WORKER_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "launcher/core/explorer/folder_listing.h"
#include "launcher/core/explorer/folder_source.h"
#include "launcher/core/explorer/worker_messages.h"
#include "utility/system/auto_reset_event.h"

// Everything except the constructor's thread runs on the window thread (the
// one that owns the object).
//
// The worker thread: takes every request out of the request ring in order
// (list requests join its pending list; cancel empties that list; budget
// sets the limit and counts the memory in use as 0; released lowers the
// memory in use, not below 0; stop ends the thread), then answers the oldest
// pending request: while the memory in use is within the limit it reads the
// folder and answers "listed" (adding the listing's size to the memory in
// use); otherwise it answers "over budget" once, and then reads nothing
// until a released amount above 0, a budget or a cancel changes its state.
// It signals the results event after every answer, and also after taking
// requests while more wait in the window thread's queue: the window's next
// turn moves them on, so that a queue longer than the ring never stops the
// exchange, whatever state the worker is in.
class ListingWorker {
 public:
  static constexpr std::size_t requestRingSize = 32000;
  static constexpr std::size_t responseRingSize = 4096;
  static constexpr std::chrono::milliseconds stopWait{2000};

  // Starts the thread; the limit is 0 until the first budget. Failure
  // throws tansy::WinApiError ("スレッドの作成に失敗しました。" or the
  // event's message).
  ListingWorker(std::shared_ptr<tansy::AutoResetEvent> resultsEvent,
                std::shared_ptr<FolderSource> source);
  // stop().
  ~ListingWorker();
  ListingWorker(const ListingWorker&) = delete;
  ListingWorker& operator=(const ListingWorker&) = delete;

  // Requests never wait for room in the ring: what does not fit waits in a
  // queue here and moves into the ring at the next flush() (each post
  // flushes too). Cancel, budget and released go before the list requests
  // still queued (among themselves in order; released amounts that wait add
  // up into one): they are what frees the worker when it is over its budget,
  // and queued list requests change nothing for it. List requests keep
  // their order. A list request and a released amount wake the worker when
  // they reach the ring (a list request only if wake is set); cancel and
  // budget do not. While requests wait here the worker is woken at every
  // flush, and it signals the results event when it has taken them, so that
  // the window flushes again.
  //
  // False, with nothing posted, for a path too long for the ring ever to
  // hold; its answer is the caller's business.
  bool postList(std::u16string_view path, const Cookie& cookie, bool wake = true);
  // Also drops the list requests still queued here.
  void postCancel();
  void postBudget(std::uint32_t limit);
  void postReleased(std::uint32_t bytes);
  void flush();
  std::size_t queuedRequests() const { return controls_.size() + lists_.size(); }
  static std::size_t maxPathLength(std::size_t cookieSize);

  // Answers, oldest first. peek() leaves the answer, and the listing of a
  // "listed" one, in the ring; pop() removes it and hands the listing over
  // (null for an over-budget answer).
  bool peek(Response& response);
  std::unique_ptr<FolderListing> pop();

  // Ends the thread: forgets every request, asks the thread to end and
  // waits for it at most `limit`. A thread that is still stuck in a read
  // then (a dead network share) is let go: it ends on its own when the read
  // returns, and nothing it touches is freed before that. True when the
  // thread ended in time. Later calls do nothing.
  bool stop(std::chrono::milliseconds limit = stopWait);

 private:
  struct Channel;
  class Loop;
  struct QueuedControl {
    RequestKind kind = RequestKind::cancel;
    std::uint32_t amount = 0;
  };
  struct QueuedList {
    std::vector<unsigned char> record;
    bool wakes = false;
  };

  static void run(std::shared_ptr<Channel> channel);
  void postControl(RequestKind kind, std::uint32_t amount = 0);

  std::shared_ptr<Channel> channel_;
  std::thread thread_;
  std::deque<QueuedControl> controls_;
  std::deque<QueuedList> lists_;
  bool stopped_ = false;
};

#endif
