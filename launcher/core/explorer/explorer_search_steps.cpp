// The two searches of the folder search, one poll step at a time. A step
// uses only the listings that have arrived; it stops (answer waiting) at the
// first one it needs that has not, and when its time slice is used up, in
// which case it goes on from the same entry at the next poll.
#include <algorithm>

#include "launcher/core/explorer/explorer_search.h"

namespace {

// The clock is read once per this many entries.
constexpr std::uint32_t entriesPerClockCheck = 16;

template <typename Item>
void orderBestFirst(std::vector<Item>& items, std::size_t from) {
  // Stable: entries of equal score keep the listing's display order.
  std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(from), items.end(),
                   [](const Item& a, const Item& b) { return isBetter(a.score, b.score); });
}

// The order in which candidates become results: earlier groups first, then
// the better score, then the one found first.
template <typename Item>
bool comesBefore(const Item& a, const Item& b) {
  if (a.group != b.group) return a.group < b.group;
  if (isBetter(a.score, b.score)) return true;
  if (isBetter(b.score, a.score)) return false;
  return a.order < b.order;
}

}  // namespace

bool ExplorerSearch::outOfTime() {
  if (++sinceClockCheck_ < entriesPerClockCheck) return false;
  sinceClockCheck_ = 0;
  if (std::chrono::steady_clock::now() < deadline_) return false;
  ranOutOfTime_ = true;
  return true;
}

void ExplorerSearch::startExamination(Listing listing, std::uint32_t depth,
                                      const MatchScore& itemScore) {
  examination_ = Examination();
  examination_.active = true;
  examination_.listing = std::move(listing);
  examination_.depth = depth;
  examination_.itemScore = itemScore;
  if (state_ == State::deepSearch) {
    prepareDeepPrefix(*examination_.listing);
  } else {
    const bool last = depth + 1 >= segments_.size();
    examination_.firstAdded = last ? candidates_.size() : work_.size();
    ++candidateGroup_;
  }
}

void ExplorerSearch::showWholeListing(const Listing& listing) {
  results_.clear();
  resultTotal_ = 0;
  const std::vector<FolderEntry>& entries = listing->entries();
  for (const FolderEntry& entry : entries) addResult(listing->path(entry), entry.isFolder());
}

// Only the first result-limit entries are ever shown; the others are
// counted.
void ExplorerSearch::addResult(std::u16string path, bool folder) {
  ++resultTotal_;
  if (results_.size() < resultLimit_) results_.push_back(Result{std::move(path), folder});
}

std::size_t ExplorerSearch::candidateRoom() const {
  return resultLimit_ > results_.size() ? resultLimit_ - results_.size() : 0;
}

// A match is kept only while it is among the best that still fit below the
// result limit once the candidates move to the results; it then replaces
// the one that would come last. All of them are counted.
void ExplorerSearch::addCandidate(const FolderListing& listing, std::size_t entry,
                                  const MatchScore& score) {
  ++candidateTotal_;
  const std::size_t room = candidateRoom();
  if (room == 0) return;
  Candidate candidate{std::u16string(), false, score, candidateGroup_, candidateOrder_++};
  if (candidates_.size() >= room) {
    const auto last =
        std::max_element(candidates_.begin(), candidates_.end(),
                         [](const Candidate& a, const Candidate& b) { return comesBefore(a, b); });
    if (!comesBefore(candidate, *last)) return;
    candidates_.erase(last);
  }
  const FolderEntry& found = listing.entries()[entry];
  candidate.path = listing.path(found);
  candidate.folder = found.isFolder();
  candidates_.push_back(std::move(candidate));
}

void ExplorerSearch::moveCandidatesToResults() {
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& a, const Candidate& b) { return comesBefore(a, b); });
  std::size_t kept = 0;
  for (Candidate& candidate : candidates_) {
    if (candidate.path.empty()) continue;  // the root itself is no result
    ++kept;
    addResult(std::move(candidate.path), candidate.folder);
  }
  // Those found but not kept count all the same.
  const std::size_t roots = candidates_.size() - kept;
  resultTotal_ += candidateTotal_ - roots - kept;
  candidates_.clear();
  candidateTotal_ = 0;
}

ExplorerSearch::Answer ExplorerSearch::pathStep() {
  if (resultTotal_ >= resultLimit_) return Answer::full;
  for (;;) {
    if (examination_.active) {
      const bool last = examination_.depth + 1 >= segments_.size();
      if (examinePath() == Progress::outOfTime) return Answer::waiting;
      if (last && resultTotal_ >= resultLimit_) {
        return work_.empty() ? Answer::complete : Answer::full;
      }
      continue;
    }
    if (work_.empty()) break;
    const WorkItem item = work_.back();
    Listing listing = waitFor(itemKey(workPaths_, item), item.depth);
    if (!listing) return Answer::waiting;
    work_.pop_back();
    startExamination(std::move(listing), item.depth, item.score);
  }

  const auto candidateKey = [this](const Candidate& candidate) -> std::u16string_view {
    return candidate.path.empty() ? std::u16string_view(root_)
                                  : std::u16string_view(candidate.path);
  };
  const auto segmentCount = static_cast<std::uint32_t>(segments_.size());
  if (trailing_ && candidateTotal_ == 1 && candidates_.size() == 1) {
    // A filter ending in "/" whose last segment names one folder: that
    // folder's contents.
    request(candidateKey(candidates_.front()), segmentCount);
    trailing_ = false;
  }
  if (candidateTotal_ == 1 && candidates_.size() == 1) {
    Listing listing = waitFor(candidateKey(candidates_.front()), segmentCount);
    if (!listing) return Answer::waiting;
    candidates_.clear();
    candidateTotal_ = 0;
    showWholeListing(listing);
  }
  return Answer::complete;
}

// One listing of the path search: at the last segment its matching entries
// become candidates; at an earlier one its matching folders become work.
ExplorerSearch::Progress ExplorerSearch::examinePath() {
  Examination& e = examination_;
  const FolderListing& listing = *e.listing;
  const std::vector<FolderEntry>& entries = listing.entries();
  const bool last = e.depth + 1 >= segments_.size();
  const std::u16string_view segment =
      segments_.empty() ? std::u16string_view()
                        : segments_[std::min<std::size_t>(e.depth, segments_.size() - 1)];
  const std::size_t folders = listing.folderCount();
  MatchScore score;

  if (!e.otherEntries) {
    while (e.next < folders) {
      const FolderEntry& entry = entries[e.next];
      text_.clear();
      text_.appendName(listing.name(entry));
      if (matcher_.match(text_, segment, score)) {
        if (last) {
          addCandidate(listing, e.next, score);
        } else {
          work_.push_back(addWorkItem(workPaths_, relativePath(listing.folderPath()),
                                      listing.name(entry), e.depth + 1, score));
          request(entryKey(listing, entry), e.depth + 1);
        }
      } else {
        markEvictable(listing, entry);
      }
      ++e.next;
      if (outOfTime()) return Progress::outOfTime;
    }
    e.otherEntries = true;
  }
  if (last && !trailing_) {
    while (e.next < entries.size()) {
      text_.clear();
      text_.appendName(listing.name(entries[e.next]));
      if (matcher_.match(text_, segment, score)) {
        addCandidate(listing, e.next, score);
      }
      ++e.next;
      if (outOfTime()) return Progress::outOfTime;
    }
  }

  if (last) {
    if (!trailing_ || resultTotal_ + candidateTotal_ > 1) moveCandidatesToResults();
  } else {
    // The work list is taken from its end: the best of this listing first,
    // and among equals the one that comes first in the listing.
    orderBestFirst(work_, e.firstAdded);
    std::reverse(work_.begin() + static_cast<std::ptrdiff_t>(e.firstAdded), work_.end());
  }
  examination_ = Examination();
  return Progress::done;
}

ExplorerSearch::Answer ExplorerSearch::deepStep() {
  if (resultTotal_ >= resultLimit_) return Answer::full;
  for (;;) {
    if (!examination_.active) {
      if (work_.empty()) return Answer::complete;
      if (depthLimit_ < level_) return Answer::depthLimitReached;
    }
    while (examination_.active || !work_.empty()) {
      if (examination_.active) {
        if (examineDeep() == Progress::outOfTime) return Answer::waiting;
        continue;
      }
      const WorkItem item = work_.back();
      Listing listing = waitFor(itemKey(workPaths_, item), item.depth);
      if (!listing) return Answer::waiting;
      work_.pop_back();
      startExamination(std::move(listing), item.depth, item.score);
    }

    // End of the pass: the next level in the order its folders were found.
    ++level_;
    // Reversed, the items not asked for yet come first in the work list.
    workUnasked_ = nextLevel_.size() - nextLevelAsked_;
    nextLevelAsked_ = 0;
    std::reverse(nextLevel_.begin(), nextLevel_.end());
    moveCandidatesToResults();
    work_.swap(nextLevel_);
    workPaths_.swap(nextLevelPaths_);
    nextLevel_.clear();
    nextLevelPaths_.clear();
    if (resultTotal_ == resultLimit_ && work_.empty()) return Answer::complete;
    if (resultTotal_ >= resultLimit_) return Answer::full;
  }
}

// The relative path of the listing's folder as the matcher reads it, with
// the "/" after it: the common prefix of its entries' relative paths.
void ExplorerSearch::prepareDeepPrefix(const FolderListing& listing) {
  prefix_.clear();
  const std::u16string_view relative = relativePath(listing.folderPath());
  if (!relative.empty()) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t slash = relative.find(u'/', start);
      prefix_.appendName(
          relative.substr(start, slash == std::u16string_view::npos ? slash : slash - start));
      prefix_.appendSeparator();
      if (slash == std::u16string_view::npos) break;
      start = slash + 1;
    }
  }
  examination_.prefixTaken = NameMatcher::leftmostTaken(prefix_.units(), filter_);
}

// One listing of the deep search: every entry's relative path against the
// whole filter. A folder goes on to the next level unless it (or the folder
// it is in) already matched with no off-start run.
ExplorerSearch::Progress ExplorerSearch::examineDeep() {
  Examination& e = examination_;
  const FolderListing& listing = *e.listing;
  const std::vector<FolderEntry>& entries = listing.entries();
  const std::size_t folders = listing.folderCount();
  const std::size_t prefixSize = prefix_.size();
  const std::u16string_view filter = filter_;
  MatchScore score;
  text_ = prefix_;

  // Whether the entry's relative path matches; the prefix's share of the
  // filter is known, so most names are rejected by their own units.
  const auto matches = [&](const FolderEntry& entry) {
    text_.truncate(prefixSize);
    text_.appendName(listing.name(entry));
    if (NameMatcher::leftmostTaken(text_.units().substr(prefixSize), filter, e.prefixTaken) <
        filter.size()) {
      return false;
    }
    return matcher_.match(text_, filter, score);
  };

  if (!e.otherEntries) {
    while (e.next < folders) {
      const FolderEntry& entry = entries[e.next];
      MatchScore own = e.itemScore;
      if (matches(entry)) {
        if (isBetter(score, e.itemScore)) {
          addCandidate(listing, e.next, score);
        }
        own = score;
      }
      if (own.offStartRuns != 0) {
        nextLevel_.push_back(addWorkItem(nextLevelPaths_, relativePath(listing.folderPath()),
                                         listing.name(entry), e.depth + 1, own));
        requestWork();
      }
      ++e.next;
      if (outOfTime()) return Progress::outOfTime;
    }
    e.otherEntries = true;
  }
  if (e.depth + 1 >= segments_.size() && !trailing_) {
    while (e.next < entries.size()) {
      if (matches(entries[e.next]) && isBetter(score, e.itemScore)) {
        addCandidate(listing, e.next, score);
      }
      ++e.next;
      if (outOfTime()) return Progress::outOfTime;
    }
  }
  examination_ = Examination();
  return Progress::done;
}
