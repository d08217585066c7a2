// The listing cache of the folder search: requests to the worker, the
// answers, and what is freed when the worker is over its budget.
#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "launcher/core/explorer/explorer_search.h"

namespace {

// What a list request carries and gets back: the generation it belongs to,
// the depth of the folder, and the search that asked (each clear of the
// search is a new one). The cache's key is the listing's own path.
struct ListCookie {
  std::uint32_t generation = 0;
  std::uint32_t depth = 0;
  std::uint32_t search = 0;
};

Cookie encode(const ListCookie& fields) {
  Cookie cookie;
  const std::uint32_t words[3] = {fields.generation, fields.depth, fields.search};
  std::memcpy(cookie.bytes.data(), words, sizeof words);
  cookie.size = sizeof words;
  return cookie;
}

ListCookie decode(const Cookie& cookie) {
  std::uint32_t words[3] = {};
  std::memcpy(words, cookie.bytes.data(), std::min(cookie.size, sizeof words));
  return ListCookie{words[0], words[1], words[2]};
}

std::uint32_t clampedBytes(std::uint64_t bytes) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

const ExplorerSearch::CacheItem* ExplorerSearch::cached(std::u16string_view key) const {
  const auto found = cache_.find(key);
  return found == cache_.end() ? nullptr : &found->second;
}

void ExplorerSearch::request(std::u16string_view key, std::uint32_t depth, bool urgent) {
  if (cached(key) != nullptr) return;
  if (!urgent && inFlight_.size() >= maxRequestsInFlight) {
    const std::u16string_view relative = key.substr(std::min(key.size(), root_.size()));
    deferred_.push_back(
        Deferred{deferredKeys_.size(), static_cast<std::uint32_t>(relative.size()), depth});
    deferredKeys_.append(relative);
    return;
  }
  std::u16string path(key);
  if (inFlight_.count(path) != 0) return;
  if (!worker_.postList(path, encode(ListCookie{generation_, depth, searchNumber_}))) {
    // A path the ring can never hold: the folder cannot be read, as if the
    // worker had tried. The worker never counted it.
    ++counters_.unpostableRequests;
    auto listing = std::make_unique<FolderListing>(path);
    listing->finish();
    cacheListing(std::move(listing), depth, false);
    return;
  }
  ++counters_.requestsPosted;
  inFlight_.insert(std::move(path));
}

void ExplorerSearch::postDeferred() {
  std::u16string key;
  while (deferredNext_ < deferred_.size() && inFlight_.size() < maxRequestsInFlight) {
    const Deferred& next = deferred_[deferredNext_++];
    key = root_;
    key.append(deferredKeys_, next.start, next.length);
    request(key, next.depth);
  }
  if (deferredNext_ == deferred_.size()) {
    deferred_.clear();
    deferredNext_ = 0;
    deferredKeys_.clear();
  }
  requestWork();
}

// The deep search reads ahead one level below the depth limit, so that a
// higher limit finds those listings cached.
bool ExplorerSearch::readAhead(const WorkItem& item) const {
  return std::uint64_t{item.depth} <= std::uint64_t{depthLimit_} + 1;
}

// The work list's items not asked for yet are needed before the next
// level's: the level after theirs.
void ExplorerSearch::requestWork() {
  if (state_ != State::deepSearch) return;
  while (inFlight_.size() < maxRequestsInFlight) {
    workUnasked_ = std::min(workUnasked_, work_.size());
    if (workUnasked_ > 0 && readAhead(work_[workUnasked_ - 1])) {
      const WorkItem& item = work_[--workUnasked_];
      request(itemKey(workPaths_, item), item.depth);
    } else if (nextLevelAsked_ < nextLevel_.size() && readAhead(nextLevel_[nextLevelAsked_])) {
      const WorkItem& item = nextLevel_[nextLevelAsked_++];
      request(itemKey(nextLevelPaths_, item), item.depth);
    } else {
      return;
    }
  }
}

ExplorerSearch::Listing ExplorerSearch::waitFor(std::u16string_view key, std::uint32_t depth) {
  if (const CacheItem* item = cached(key)) return item->listing;
  const std::u16string path(key);  // key may point into a buffer that eviction reuses
  takeAnswers();
  if (const CacheItem* item = cached(path)) return item->listing;
  // Asked for before but evicted since, or cancelled with an earlier
  // search: the search would wait for it forever.
  // Needed now: past the requests that wait for their turn.
  if (inFlight_.count(path) == 0) request(path, depth, true);
  return nullptr;
}

void ExplorerSearch::takeAnswers() {
  worker_.flush();
  Response response;
  while (worker_.peek(response)) {
    const ListCookie cookie = decode(response.cookie);
    if (response.kind == ResponseKind::listed) {
      const bool failed = !response.success;
      std::unique_ptr<FolderListing> listing = worker_.pop();
      if (!listing) continue;
      if (cookie.generation != generation_) {
        // Posted before the budget of the new generation reached the worker,
        // which then counted its memory anew: nothing to report.
        ++counters_.staleListings;
        continue;
      }
      inFlight_.erase(std::u16string(listing->folderPath()));
      if (cached(listing->folderPath()) != nullptr) {
        ++counters_.duplicateListings;
        counters_.releasedBytes += listing->size();
        worker_.postReleased(listing->size());
        continue;
      }
      ++counters_.listingsTaken;
      cacheListing(std::move(listing), cookie.depth, true, failed);
      continue;
    }
    if (cookie.generation != generation_ || cookie.search != searchNumber_) {
      // The request it waits on was cancelled; the worker asks again for a
      // request that is still wanted.
      worker_.pop();
      continue;
    }
    // What cannot be freed now stays at the head: the next wait tries
    // again, when the search may need less.
    if (!takeOverBudget(response.excess)) break;
    worker_.pop();
  }
  postDeferred();
}

bool ExplorerSearch::takeOverBudget(std::uint32_t excess) {
  const std::uint64_t freed = evict(excess);
  if (freed == 0 || freed < excess) return false;
  ++counters_.overBudgetAnswers;
  counters_.releasedBytes += freed;
  worker_.postReleased(clampedBytes(freed));
  return true;
}

void ExplorerSearch::cacheListing(std::unique_ptr<FolderListing> listing, std::uint32_t depth,
                                  bool counted, bool failed) {
  Listing shared(listing.release());
  const std::uint32_t bytes = counted ? shared->size() : 0;
  const std::u16string_view key = shared->folderPath();
  if (!cache_.emplace(key, CacheItem{std::move(shared), depth, bytes, failed}).second) return;
  cacheBytes_ += bytes;
  peakCacheBytes_ = std::max(peakCacheBytes_, cacheBytes_);
}

// A folder that could not be read whole (a share that went away, a disk
// error part-way) may well be readable at the next keystroke; an empty
// listing kept for it would hide its entries until a reload.
void ExplorerSearch::dropFailedListings() {
  std::uint64_t released = 0;
  for (auto item = cache_.begin(); item != cache_.end();) {
    if (!item->second.failed) {
      ++item;
      continue;
    }
    released += item->second.countedBytes;
    cacheBytes_ -= item->second.countedBytes;
    item = cache_.erase(item);
  }
  if (released == 0) return;
  counters_.releasedBytes += released;
  worker_.postReleased(clampedBytes(released));
}

void ExplorerSearch::dropCached(std::u16string_view key) {
  const auto found = cache_.find(key);
  if (found == cache_.end()) return;
  cacheBytes_ -= found->second.countedBytes;
  cache_.erase(found);
}

void ExplorerSearch::markEvictable(const FolderListing& listing, const FolderEntry& entry) {
  if (const CacheItem* item = cached(entryKey(listing, entry))) {
    evictable_.push_back(Evictable{item->listing, 0});
  }
}

// Which listings go, for an over-budget answer with `excess` bytes: those
// the search does not need before those it does. Not needed: in the path
// search first the folders that did not match and everything cached below
// them, the deepest level first; then (both searches) every other listing
// that no work item waits for (listings below the depth limit are only read
// ahead), the ones whose memory really goes first (results and candidates
// keep theirs alive), each group deepest first.
// Needed, only when that is not enough and the search cannot go on without
// a read: the listings of work items, the one needed last first; such a
// listing is asked for again when its turn comes. The listing being looked
// through stays. Without the needed ones a budget smaller than what one
// search needs would stop the search for good. While a cached listing is
// still to be looked through, the answer waits instead: looking through it
// makes it unneeded, and a read ahead would push out a listing needed
// before its own. (A worker ahead of a busy window otherwise keeps the cache
// full of listings read ahead, and each new one pushes out another before
// its turn, to be read again: the folders of a level read two and three
// times over.)
//
// Of the listings not needed, a sixteenth of the budget goes at least: the
// worker then reads a run of folders before it is over its budget again,
// instead of one folder per exchange of messages. Either the excess is
// freed, or nothing.
std::uint64_t ExplorerSearch::evict(std::uint32_t excess) {
  if (state_ == State::idle) return 0;
  std::vector<const CacheItem*> order;
  const std::size_t unneeded = evictionOrder(order);
  const std::uint64_t wanted = std::max<std::uint64_t>(excess, memoryBudget_ / 16);
  std::uint64_t sum = 0;
  std::size_t count = 0;
  while (count < unneeded && sum < wanted) sum += order[count++]->countedBytes;
  if (sum < excess && hasListingToLookThrough()) return 0;
  while (count < order.size() && sum < excess) sum += order[count++]->countedBytes;
  if (sum < excess) return 0;
  // Erasing one listing leaves the others (and their paths) where they are.
  for (std::size_t i = 0; i < count; ++i) dropCached(order[i]->listing->folderPath());
  counters_.evictedListings += count;
  return sum;
}

// Whether the next step of the search finds its listing cached (and the
// search goes on at all).
bool ExplorerSearch::hasListingToLookThrough() {
  if (examination_.active) return true;
  if (state_ == State::idle) return false;
  if (state_ == State::deepSearch && depthLimit_ < level_) return false;
  if (!work_.empty()) return cached(itemKey(workPaths_, work_.back())) != nullptr;
  if (state_ == State::deepSearch && !nextLevel_.empty() && depthLimit_ > level_) {
    return cached(itemKey(nextLevelPaths_, nextLevel_.front())) != nullptr;
  }
  return false;
}

// Everything cached below a folder that did not match goes on the
// evictable list, one level deeper than its parent; the list is kept in
// ascending level.
void ExplorerSearch::extendEvictables() {
  for (std::size_t i = evictableExpanded_; i < evictable_.size(); ++i) {
    const Listing listing = evictable_[i].listing.lock();
    if (!listing) continue;
    const CacheItem* item = cached(listing->folderPath());
    if (item == nullptr || item->listing != listing) continue;
    const std::uint32_t level = evictable_[i].level + 1;
    const std::vector<FolderEntry>& entries = listing->entries();
    for (std::size_t e = 0; e < listing->folderCount(); ++e) {
      if (const CacheItem* child = cached(entryKey(*listing, entries[e]))) {
        evictable_.push_back(Evictable{child->listing, level});
      }
    }
  }
  evictableExpanded_ = evictable_.size();
  std::stable_sort(evictable_.begin(), evictable_.end(),
                   [](const Evictable& a, const Evictable& b) { return a.level < b.level; });
}

// Fills order with every cached listing but the one being looked through;
// returns how many of the first ones the search does not need.
std::size_t ExplorerSearch::evictionOrder(std::vector<const CacheItem*>& order) {
  // When each listing still to be looked through is needed: the work list
  // is taken from its end, then the next level in the order it was found.
  // Listings below the depth limit are read ahead only, for a higher limit.
  // The first work item of a folder sets its rank.
  if (++evictionRound_ == 0) {
    for (auto& entry : cache_) entry.second.neededRound = 0;
    evictionRound_ = 1;
  }
  const auto mark = [this](const std::u16string& arena, const WorkItem& item, std::size_t rank) {
    if (state_ != State::pathSearch && item.depth > depthLimit_) return;
    const auto found = cache_.find(itemKey(arena, item));
    if (found == cache_.end() || found->second.neededRound == evictionRound_) return;
    found->second.neededRound = evictionRound_;
    found->second.neededRank = rank;
  };
  for (std::size_t i = 0; i < work_.size(); ++i) mark(workPaths_, work_[i], work_.size() - 1 - i);
  for (std::size_t i = 0; i < nextLevel_.size(); ++i) {
    mark(nextLevelPaths_, nextLevel_[i], work_.size() + i);
  }
  const auto needed = [this](const CacheItem& item) { return item.neededRound == evictionRound_; };

  std::unordered_set<const CacheItem*> taken;
  if (state_ == State::pathSearch) {
    extendEvictables();
    for (std::size_t i = evictable_.size(); i-- > 0;) {
      const Listing listing = evictable_[i].listing.lock();
      if (!listing || listing == examination_.listing) continue;
      const CacheItem* item = cached(listing->folderPath());
      if (item == nullptr || item->listing != listing || needed(*item) ||
          !taken.insert(item).second)
        continue;
      order.push_back(item);
    }
  }

  const std::size_t first = order.size();
  std::size_t unneeded = first;
  for (const auto& entry : cache_) {
    const CacheItem& item = entry.second;
    if (item.listing == examination_.listing || (!taken.empty() && taken.count(&item) != 0)) {
      continue;
    }
    order.push_back(&item);
    if (!needed(item)) ++unneeded;
  }
  std::sort(order.begin() + static_cast<std::ptrdiff_t>(first), order.end(),
            [&](const CacheItem* a, const CacheItem* b) {
              const bool aNeeded = needed(*a);
              if (aNeeded != needed(*b)) return !aNeeded;
              if (aNeeded) return a->neededRank > b->neededRank;
              const bool aHeld = a->listing.use_count() > 1;
              if (aHeld != (b->listing.use_count() > 1)) return !aHeld;
              if (a->depth != b->depth) return a->depth > b->depth;
              return a->listing->folderPath() < b->listing->folderPath();
            });
  return unneeded;
}
