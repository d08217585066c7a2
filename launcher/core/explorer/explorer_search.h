// The folder search of explorer mode: turns what the user typed after the
// explorer prefix into an ordered list of the entries under a root folder
// that match it, from folder listings that a worker thread reads.
//
// First the filter is read as a path: each "/"-separated segment is matched
// loosely against the names one level deeper (path search). If that finds
// nothing, the whole subtree down to the depth limit is searched for
// entries whose relative path matches the whole filter (deep search).
// Listings stay in a cache across filter changes, within a memory budget;
// only a new root or reset() drops them.
//
// Window-side use (every member on the window thread, none of them waits):
//   - construct once with the window: starts the worker;
//   - the apply step: setResultLimit(maxResult),
//     setDepthLimit(explorerMode_MaxDepth), setMemoryBudget(bytes);
//   - entering a folder: setRoot(path); Reload: reset();
//   - every change of the filter text: setFilter(text), then fill;
//   - fill: poll(), then resultCount() / resultDisplayText(i) /
//     resultPath(i) / resultIsFolder(i) for the rows to show (at most
//     maxResult of them);
//   - wait for resultsEvent() in the idle phase of the message loop (on
//     Windows, DuplicateHandle its nativeHandle() into the IdleWaiter) and
//     fill again each time it is signalled: the worker signals it after
//     every answer, and poll() signals it itself when it stopped only to
//     give the window its turn;
//   - destruction stops the worker, waiting at most two seconds.
#ifndef RUVO_LAUNCHER_CORE_EXPLORER_EXPLORER_SEARCH_H
#define RUVO_LAUNCHER_CORE_EXPLORER_EXPLORER_SEARCH_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "launcher/core/explorer/folder_listing.h"
#include "launcher/core/explorer/folder_source.h"
#include "launcher/core/explorer/listing_worker.h"
#include "launcher/core/explorer/name_matcher.h"
#include "utility/system/auto_reset_event.h"

class ExplorerSearch {
 public:
  enum class Answer {
    waiting,            // a listing has not arrived, memory cannot be freed yet,
                        // or the poll's time was up; more comes with the event
    full,               // the results reached the result limit
    depthLimitReached,  // the deep search stopped at the depth limit
    complete,
  };
  enum class State { idle, pathSearch, deepSearch };

  // What happened so far, for tests and measurements.
  struct Counters {
    std::uint64_t requestsPosted = 0;
    std::uint64_t listingsTaken = 0;      // current generation, kept
    std::uint64_t duplicateListings = 0;  // already cached: released again
    std::uint64_t staleListings = 0;      // of an older generation
    std::uint64_t overBudgetAnswers = 0;  // acted on
    std::uint64_t evictedListings = 0;
    std::uint64_t releasedBytes = 0;
    std::uint64_t unpostableRequests = 0;  // answered here as unreadable
    std::uint64_t polls = 0;
    std::uint64_t slicedPolls = 0;  // stopped because the time was up
  };

  // Starts the worker on the source (the file system when null). The
  // limits are 0 until the apply step sets them. Throws
  // tansy::WinApiError when the worker cannot start.
  explicit ExplorerSearch(std::shared_ptr<FolderSource> source = nullptr);
  ~ExplorerSearch();
  ExplorerSearch(const ExplorerSearch&) = delete;
  ExplorerSearch& operator=(const ExplorerSearch&) = delete;

  // "\" becomes "/" and one trailing "/" goes. A root equal to the current
  // one apart from letter case changes nothing (cache and results stay);
  // any other is stored and the search reset.
  void setRoot(std::u16string_view path);
  // Clears the search, sends the memory budget to the worker, drops the
  // cache and the results and starts a new generation: answers to earlier
  // requests are thrown away.
  void reset();
  // Empties the filter and cancels the worker's unanswered requests; the
  // results stay. State idle.
  void clearSearch();
  // Empties the results as well, for a window that no longer shows them;
  // only the cache (within the budget) stays.
  void clearResults();
  // Starts a search for the text (see the file comment); empty lists the
  // whole root folder. The results are emptied.
  void setFilter(std::u16string_view text);
  // A negative depth means 0. Raising it while the deep search stopped at
  // the old limit lets the search go on at the next poll.
  void setDepthLimit(std::int32_t depth);
  void setResultLimit(std::uint32_t limit);
  // Bytes; sent to the worker at the next reset.
  void setMemoryBudget(std::uint32_t bytes);

  // Advances the search as far as the listings that have arrived allow,
  // for at most about the poll time slice; never waits.
  Answer poll();

  // The answer so far, best first: the entries to show, at most the result
  // limit of them, each a copy of its path (no listing stays alive for
  // them). resultTotal() counts every entry found, which may be more.
  std::size_t resultCount() const { return results_.size(); }
  std::size_t resultTotal() const { return resultTotal_; }
  // The folder's path, "/", the entry's name ("/" separators).
  std::u16string resultPath(std::size_t i) const;
  // The path without the root and the "/" after it.
  std::u16string resultDisplayText(std::size_t i) const;
  bool resultIsFolder(std::size_t i) const;

  tansy::AutoResetEvent& resultsEvent() { return *resultsEvent_; }

  // Stops the worker now (destruction does the same): waits at most the
  // limit. True when the thread ended in time.
  bool stopWorker(std::chrono::milliseconds limit = ListingWorker::stopWait);

  // How long one poll may match before it gives the window its turn.
  static constexpr std::chrono::microseconds defaultPollSlice{3000};
  void setPollSlice(std::chrono::microseconds slice) { pollSlice_ = slice; }

  const std::u16string& root() const { return root_; }
  const std::u16string& filter() const { return filter_; }
  State state() const { return state_; }
  std::uint32_t generation() const { return generation_; }
  std::uint32_t level() const { return level_; }
  std::uint32_t depthLimit() const { return depthLimit_; }
  std::uint32_t resultLimit() const { return resultLimit_; }
  std::uint32_t memoryBudget() const { return memoryBudget_; }
  std::size_t cachedListings() const { return cache_.size(); }
  // Listings this search asked for that have not arrived yet.
  std::size_t requestsInFlight() const { return inFlight_.size(); }
  // The accounting size of the cached listings the worker counted, now and
  // at most since construction.
  std::uint64_t cacheBytes() const { return cacheBytes_; }
  std::uint64_t peakCacheBytes() const { return peakCacheBytes_; }
  const Counters& counters() const { return counters_; }

 private:
  using Listing = std::shared_ptr<const FolderListing>;

  struct CacheItem {
    Listing listing;
    std::uint32_t depth = 0;
    std::uint32_t countedBytes = 0;  // 0 for a listing the worker never counted
    // The read failed (at the start or part-way): the listing stands for an
    // empty folder in this search only, and the next search asks again.
    bool failed = false;
    // Marked by the eviction order: the round that found a work item
    // waiting for this listing, and how soon it is needed (0 = next). A
    // mark on the listing instead of a table of every work item: a level of
    // ten thousand folders would cost more than the memory it frees.
    std::uint32_t neededRound = 0;
    std::size_t neededRank = 0;
  };
  struct Result {
    std::u16string path;
    bool folder = false;
  };
  // Only the few that can still be shown are kept, as copies (see
  // addCandidate): a search of many matches holds no listings through them.
  struct Candidate {
    std::u16string path;  // empty: the root folder itself
    bool folder = false;
    MatchScore score;
    // Ordering among candidates: the path search moves them listing by
    // listing (group), and equal scores keep the order they were found in.
    std::uint32_t group = 0;
    std::uint64_t order = 0;
  };
  // A folder still to be looked into: its path relative to the root (in a
  // path arena, no trailing "/"; empty for the root) and its score.
  struct WorkItem {
    std::uint32_t pathStart = 0;
    std::uint32_t pathLength = 0;
    std::uint32_t depth = 0;  // of the folder's own listing
    MatchScore score;
  };
  struct Evictable {
    std::weak_ptr<const FolderListing> listing;
    std::uint32_t level = 0;
  };
  // The listing being looked through, kept across polls when the time ran
  // out in the middle of it.
  struct Examination {
    bool active = false;
    Listing listing;
    std::uint32_t depth = 0;
    MatchScore itemScore;
    std::size_t next = 0;         // entry index
    bool otherEntries = false;    // past the folders
    std::size_t firstAdded = 0;   // candidates / work items this listing added
    std::size_t prefixTaken = 0;  // pattern units the prefix takes (deep search)
  };
  // Why a step stopped inside a listing.
  enum class Progress { done, outOfTime };

  // Requests and answers (explorer_search_cache.cpp). A request beyond
  // maxRequestsInFlight waits here (urgent ones do not) and is posted as
  // answers come in.
  void request(std::u16string_view key, std::uint32_t depth, bool urgent = false);
  void postDeferred();
  // The deep search's requests, from its own work lists (see workUnasked_).
  void requestWork();
  bool readAhead(const WorkItem& item) const;
  const CacheItem* cached(std::u16string_view key) const;
  // The listing if cached; otherwise takes the answers that have arrived
  // and looks again, asking for it anew if nothing asked for it is on its
  // way.
  Listing waitFor(std::u16string_view key, std::uint32_t depth);
  void takeAnswers();
  bool takeOverBudget(std::uint32_t excess);
  void cacheListing(std::unique_ptr<FolderListing> listing, std::uint32_t depth, bool counted,
                    bool failed = false);
  void dropFailedListings();
  void dropCached(std::u16string_view key);
  std::uint64_t evict(std::uint32_t excess);
  bool hasListingToLookThrough();
  std::size_t evictionOrder(std::vector<const CacheItem*>& order);
  void extendEvictables();
  void markEvictable(const FolderListing& listing, const FolderEntry& entry);

  // The steps (explorer_search_steps.cpp).
  Answer pathStep();
  Answer deepStep();
  Progress examinePath();
  Progress examineDeep();
  void startExamination(Listing listing, std::uint32_t depth, const MatchScore& itemScore);
  bool outOfTime();
  void showWholeListing(const Listing& listing);
  void moveCandidatesToResults();
  void addCandidate(const FolderListing& listing, std::size_t entry, const MatchScore& score);
  void addResult(std::u16string path, bool folder);
  std::size_t candidateRoom() const;
  void prepareDeepPrefix(const FolderListing& listing);

  // Keys: the folder's path, root-based, as the worker was asked for it.
  std::u16string_view itemKey(const std::u16string& arena, const WorkItem& item);
  std::u16string_view entryKey(const FolderListing& listing, const FolderEntry& entry);
  std::u16string_view relativePath(std::u16string_view path) const;
  static WorkItem addWorkItem(std::u16string& arena, std::u16string_view parent,
                              std::u16string_view name, std::uint32_t depth,
                              const MatchScore& score);

  std::shared_ptr<tansy::AutoResetEvent> resultsEvent_;
  ListingWorker worker_;

  State state_ = State::idle;
  bool rootSet_ = false;
  std::u16string root_;
  std::u16string filter_;
  std::vector<std::u16string_view> segments_;  // views into filter_
  bool trailing_ = false;
  std::uint32_t resultLimit_ = 0;
  std::uint32_t memoryBudget_ = 0;
  std::uint32_t depthLimit_ = 0;
  std::uint32_t generation_ = 0;
  // One number per search (each clear), so that an over-budget answer to a
  // cancelled request is recognised.
  std::uint32_t searchNumber_ = 0;
  std::uint32_t level_ = 0;

  // Keyed by the listing's own folder path (a view into the listing).
  std::unordered_map<std::u16string_view, CacheItem> cache_;
  std::uint64_t cacheBytes_ = 0;
  std::uint64_t peakCacheBytes_ = 0;
  std::uint32_t evictionRound_ = 0;
  // Requested in this search and generation, not yet arrived.
  std::unordered_set<std::u16string> inFlight_;
  // Requests not posted yet, oldest first: keys without the root, in an
  // arena, so that a level of thousands of folders costs a few bytes each
  // until its turn (instead of a path in three queues).
  struct Deferred {
    std::size_t start = 0;
    std::uint32_t length = 0;
    std::uint32_t depth = 0;
  };
  std::vector<Deferred> deferred_;
  std::size_t deferredNext_ = 0;
  std::u16string deferredKeys_;
  // The deep search asks for the folders of the next level in the order it
  // finds them, while there is room in flight; what waits for room are the
  // work items themselves, not copies of their paths in the queue above.
  // Not asked for yet: the next level's items from nextLevelAsked_ on, and
  // the first workUnasked_ items of the work list (those taken last).
  std::size_t nextLevelAsked_ = 0;
  std::size_t workUnasked_ = 0;

  std::vector<Result> results_;
  std::size_t resultTotal_ = 0;
  std::vector<Candidate> candidates_;
  std::size_t candidateTotal_ = 0;  // found, whether kept or not
  std::uint32_t candidateGroup_ = 0;
  std::uint64_t candidateOrder_ = 0;
  std::vector<WorkItem> work_;
  std::vector<WorkItem> nextLevel_;
  std::u16string workPaths_;
  std::u16string nextLevelPaths_;
  std::vector<Evictable> evictable_;
  std::size_t evictableExpanded_ = 0;

  Examination examination_;
  PreparedText prefix_;
  PreparedText text_;
  NameMatcher matcher_;
  std::u16string keyBuffer_;

  // Enough to keep the worker reading while the window is busy; more would
  // only hold paths in the rings' queues.
  static constexpr std::size_t maxRequestsInFlight = 256;

  std::chrono::microseconds pollSlice_ = defaultPollSlice;
  std::chrono::steady_clock::time_point deadline_;
  std::uint32_t sinceClockCheck_ = 0;
  bool ranOutOfTime_ = false;

  Counters counters_;
};

#endif
