#include "launcher/core/explorer/listing_worker.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "launcher/core/explorer/message_ring.h"
#include "utility/exception.h"
#include "utility/last_error.h"
#include "utility/system/thread_start.h"

// What the two threads share. The worker thread holds its own reference,
// so that a thread let go by stop() still finds everything it touches.
struct ListingWorker::Channel {
  Channel(std::shared_ptr<tansy::AutoResetEvent> results, std::shared_ptr<FolderSource> source)
      : results(std::move(results)), source(std::move(source)) {}
  // Listings still in the response ring belong to nobody else.
  ~Channel() {
    const unsigned char* data;
    std::size_t size;
    Response response;
    while (responses.peek(data, size)) {
      if (decodeResponse(data, size, response)) delete response.listing;
      responses.pop();
    }
  }

  MessageRing requests{requestRingSize};
  MessageRing responses{responseRingSize};
  tansy::AutoResetEvent wake;
  // Signalled by the thread as the last thing it does.
  tansy::AutoResetEvent finished;
  std::shared_ptr<tansy::AutoResetEvent> results;
  std::shared_ptr<FolderSource> source;
  // Stop travels beside the ring as well, so that it gets through a ring
  // that is full.
  std::atomic<bool> stopRequested{false};
  // Requests wait in the window thread's queue for room in the ring: once
  // the thread has made room, the window must be told to flush again.
  std::atomic<bool> backlog{false};
};

namespace {

// While the response ring is full the thread looks again this often.
constexpr std::uint32_t fullRingRetryMs = 10;

struct PendingRequest {
  std::u16string path;
  Cookie cookie;
};

// "." and ".." are no entries of the folder. Windows returns them first;
// POSIX returns them anywhere.
class ListingSink : public FolderEntrySink {
 public:
  explicit ListingSink(FolderListing& listing) : listing_(listing) {}
  void add(std::u16string_view name, std::uint32_t attributes) override {
    if (name == u"." || name == u"..") return;
    listing_.addEntry(name, attributes);
  }

 private:
  FolderListing& listing_;
};

std::uint32_t saturatingAdd(std::uint32_t a, std::uint32_t b) {
  return b > std::numeric_limits<std::uint32_t>::max() - a
             ? std::numeric_limits<std::uint32_t>::max()
             : a + b;
}

}  // namespace

// The thread's own state and loop.
class ListingWorker::Loop {
 public:
  explicit Loop(Channel& channel) : channel_(channel) {}
  void run();

 private:
  // False when the thread is to end.
  bool takeRequests();
  std::unique_ptr<FolderListing> read(const std::u16string& path, bool& success);

  Channel& channel_;
  std::deque<PendingRequest> pending_;
  std::uint32_t limit_ = 0;
  std::uint32_t inUse_ = 0;
  // An over-budget answer went out and nothing has changed since.
  bool overBudgetAnswered_ = false;
};

bool ListingWorker::Loop::takeRequests() {
  const unsigned char* data;
  std::size_t size;
  Request request;
  bool took = false;
  while (channel_.requests.peek(data, size)) {
    const bool valid = decodeRequest(data, size, request);
    channel_.requests.pop();
    took = true;
    if (!valid) continue;
    switch (request.kind) {
      case RequestKind::list:
        pending_.push_back(PendingRequest{std::move(request.path), request.cookie});
        break;
      case RequestKind::cancel:
        pending_.clear();
        overBudgetAnswered_ = false;
        break;
      case RequestKind::budget:
        limit_ = request.amount;
        inUse_ = 0;
        overBudgetAnswered_ = false;
        break;
      case RequestKind::released:
        inUse_ -= std::min(inUse_, request.amount);
        if (request.amount > 0) overBudgetAnswered_ = false;
        break;
      case RequestKind::stop:
        return false;
    }
  }
  // The ring has room now; without this the window would wait for an
  // answer that an over-budget worker never gives.
  if (took && channel_.backlog.load(std::memory_order_acquire)) channel_.results->signal();
  return !channel_.stopRequested.load(std::memory_order_acquire);
}

std::unique_ptr<FolderListing> ListingWorker::Loop::read(const std::u16string& path,
                                                         bool& success) {
  auto listing = std::make_unique<FolderListing>(path);
  try {
    ListingSink sink(*listing);
    success = channel_.source->list(path, sink);
  } catch (...) {
    // Out of memory (or a source that failed otherwise): the find is closed
    // by then, and the folder counts as unreadable.
    listing->clearEntries();
    success = false;
  }
  if (!success) listing->clearEntries();
  listing->finish();
  return listing;
}

void ListingWorker::Loop::run() {
  for (;;) {
    if (!takeRequests()) return;
    if (pending_.empty()) {
      channel_.wake.wait();
      continue;
    }
    const PendingRequest& request = pending_.front();
    unsigned char* out = channel_.responses.reserve(responseSize(request.cookie.size));
    if (out == nullptr) {
      // The window thread is not draining the answers now; a wake (stop,
      // say) ends the pause early.
      channel_.wake.waitFor(fullRingRetryMs);
      continue;
    }
    if (limit_ >= inUse_) {
      bool success = false;
      std::unique_ptr<FolderListing> listing = read(request.path, success);
      const std::uint32_t size = listing->size();
      channel_.responses.commit(
          writeListedResponse(out, success, listing.release(), request.cookie));
      inUse_ = saturatingAdd(inUse_, size);
      pending_.pop_front();
      channel_.results->signal();
      continue;
    }
    if (!overBudgetAnswered_) {
      channel_.responses.commit(writeOverBudgetResponse(out, inUse_ - limit_, request.cookie));
      overBudgetAnswered_ = true;
      channel_.results->signal();
    }
    channel_.wake.wait();
  }
}

ListingWorker::ListingWorker(std::shared_ptr<tansy::AutoResetEvent> resultsEvent,
                             std::shared_ptr<FolderSource> source)
    : channel_(std::make_shared<Channel>(std::move(resultsEvent), std::move(source))) {
  thread_ = tansy::startThread(&ListingWorker::run, channel_);
}

ListingWorker::~ListingWorker() { stop(); }

void ListingWorker::run(std::shared_ptr<Channel> channel) {
  // Nothing may escape a thread function; a loop that failed ends the
  // thread as stop would.
  try {
    Loop(*channel).run();
  } catch (...) {}
  channel->finished.signal();
}

std::size_t ListingWorker::maxPathLength(std::size_t cookieSize) {
  const std::size_t room = requestRingSize / 2 - MessageRing::headerSize;
  const std::size_t fixed = listRequestSize(0, cookieSize);
  return room < fixed ? 0 : (room - fixed) / sizeof(char16_t);
}

void ListingWorker::postControl(RequestKind kind, std::uint32_t amount) {
  if (stopped_) return;
  if (kind == RequestKind::released && !controls_.empty() &&
      controls_.back().kind == RequestKind::released) {
    controls_.back().amount = saturatingAdd(controls_.back().amount, amount);
  } else {
    controls_.push_back(QueuedControl{kind, amount});
  }
  flush();
}

void ListingWorker::flush() {
  bool wake = false;
  while (!controls_.empty()) {
    const QueuedControl& next = controls_.front();
    const std::vector<unsigned char> record = controlRequest(next.kind, next.amount);
    if (!channel_->requests.push(record.data(), record.size())) break;
    wake = wake || next.kind == RequestKind::released;
    controls_.pop_front();
  }
  while (controls_.empty() && !lists_.empty()) {
    const QueuedList& next = lists_.front();
    if (!channel_->requests.push(next.record.data(), next.record.size())) break;
    wake = wake || next.wakes;
    lists_.pop_front();
  }
  // Set before the wake, so that the thread sees it when it has taken what
  // is in the ring.
  const bool backlog = queuedRequests() != 0;
  channel_->backlog.store(backlog, std::memory_order_release);
  if (wake || backlog) channel_->wake.signal();
}

bool ListingWorker::postList(std::u16string_view path, const Cookie& cookie, bool wake) {
  if (path.size() > maxPathLength(cookie.size)) return false;
  if (stopped_) return true;
  lists_.push_back(QueuedList{listRequest(path, cookie), wake});
  flush();
  return true;
}

void ListingWorker::postCancel() {
  lists_.clear();
  postControl(RequestKind::cancel);
}

void ListingWorker::postBudget(std::uint32_t limit) { postControl(RequestKind::budget, limit); }

void ListingWorker::postReleased(std::uint32_t bytes) { postControl(RequestKind::released, bytes); }

bool ListingWorker::peek(Response& response) {
  const unsigned char* data;
  std::size_t size;
  while (channel_->responses.peek(data, size)) {
    if (decodeResponse(data, size, response)) return true;
    channel_->responses.pop();
  }
  return false;
}

std::unique_ptr<FolderListing> ListingWorker::pop() {
  Response response;
  const unsigned char* data;
  std::size_t size;
  if (!channel_->responses.peek(data, size)) return nullptr;
  std::unique_ptr<FolderListing> listing;
  if (decodeResponse(data, size, response)) listing.reset(response.listing);
  channel_->responses.pop();
  return listing;
}

bool ListingWorker::stop(std::chrono::milliseconds limit) {
  if (stopped_) return true;
  stopped_ = true;
  controls_.clear();
  lists_.clear();
  channel_->stopRequested.store(true, std::memory_order_release);
  const std::vector<unsigned char> record = controlRequest(RequestKind::stop);
  channel_->requests.push(record.data(), record.size());
  channel_->wake.signal();
  return tansy::endThread(thread_, channel_->finished, limit);
}
