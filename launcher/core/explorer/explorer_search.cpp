#include "launcher/core/explorer/explorer_search.h"

#include <utility>

#include "utility/file/path.h"
#include "utility/text/char_class.h"

ExplorerSearch::ExplorerSearch(std::shared_ptr<FolderSource> source)
    : resultsEvent_(std::make_shared<tansy::AutoResetEvent>()),
      worker_(resultsEvent_, source ? std::move(source) : systemFolderSource()) {}

// The worker stops before the listings go: it never touches them, but a
// stuck thread must not keep the process alive for long.
ExplorerSearch::~ExplorerSearch() { worker_.stop(); }

bool ExplorerSearch::stopWorker(std::chrono::milliseconds limit) { return worker_.stop(limit); }

void ExplorerSearch::setRoot(std::u16string_view path) {
  std::u16string root = tansy::normalizePath(path);
  // The old spelling stays: the cache's keys are built from it.
  if (rootSet_ && tansy::toLowerCopy(root) == tansy::toLowerCopy(root_)) return;
  rootSet_ = true;
  root_ = std::move(root);
  reset();
}

void ExplorerSearch::reset() {
  clearSearch();
  worker_.postBudget(memoryBudget_);
  cache_.clear();
  cacheBytes_ = 0;
  results_.clear();
  resultTotal_ = 0;
  ++generation_;
}

void ExplorerSearch::clearSearch() {
  filter_.clear();
  segments_.clear();
  trailing_ = false;
  worker_.postCancel();
  dropFailedListings();
  inFlight_.clear();
  deferred_.clear();
  deferred_.shrink_to_fit();
  deferredNext_ = 0;
  deferredKeys_.clear();
  deferredKeys_.shrink_to_fit();
  nextLevelAsked_ = 0;
  workUnasked_ = 0;
  evictable_.clear();
  evictableExpanded_ = 0;
  work_.clear();
  nextLevel_.clear();
  workPaths_.clear();
  nextLevelPaths_.clear();
  candidates_.clear();
  candidates_.shrink_to_fit();
  candidateTotal_ = 0;
  examination_ = Examination();
  prefix_.clear();
  level_ = 0;
  state_ = State::idle;
  ++searchNumber_;
}

void ExplorerSearch::clearResults() {
  clearSearch();
  results_.clear();
  results_.shrink_to_fit();
  resultTotal_ = 0;
}

void ExplorerSearch::setFilter(std::u16string_view text) {
  clearSearch();
  results_.clear();
  resultTotal_ = 0;
  state_ = State::pathSearch;
  filter_.reserve(text.size());
  for (const char16_t c : text) filter_.push_back(c == u'\\' ? u'/' : tansy::toLowerUnit(c));
  if (filter_.empty()) {
    // The whole root folder: its listing is asked for by the path search.
    trailing_ = true;
    candidates_.push_back(Candidate{u"", true, MatchScore::worst(), 0, 0});
    candidateTotal_ = 1;
    return;
  }
  trailing_ = filter_.back() == u'/';
  if (trailing_) filter_.pop_back();
  work_.push_back(WorkItem{0, 0, 0, MatchScore::worst()});
  request(root_, 0);
  const std::u16string_view filter = filter_;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = filter.find(u'/', start);
    segments_.push_back(
        filter.substr(start, slash == std::u16string_view::npos ? slash : slash - start));
    if (slash == std::u16string_view::npos) break;
    start = slash + 1;
  }
}

void ExplorerSearch::setDepthLimit(std::int32_t depth) {
  const std::uint32_t limit = depth < 0 ? 0 : static_cast<std::uint32_t>(depth);
  if (state_ == State::deepSearch && limit > depthLimit_ && level_ >= depthLimit_) {
    // The folders one level below the old limit were asked for already,
    // unless their listings were evicted since; request() skips the rest.
    if (level_ == depthLimit_) {
      nextLevelAsked_ = 0;
    } else {
      workUnasked_ = work_.size();
    }
  }
  depthLimit_ = limit;
  requestWork();
}

void ExplorerSearch::setResultLimit(std::uint32_t limit) { resultLimit_ = limit; }

void ExplorerSearch::setMemoryBudget(std::uint32_t bytes) { memoryBudget_ = bytes; }

ExplorerSearch::Answer ExplorerSearch::poll() {
  ++counters_.polls;
  deadline_ = std::chrono::steady_clock::now() + pollSlice_;
  sinceClockCheck_ = 0;
  ranOutOfTime_ = false;
  takeAnswers();
  Answer answer = Answer::complete;
  bool deep = state_ != State::pathSearch;
  if (!deep) {
    answer = pathStep();
    if (answer == Answer::complete && resultTotal_ == 0) {
      state_ = State::deepSearch;
      candidates_.clear();
      candidateTotal_ = 0;
      candidateGroup_ = 0;
      level_ = 0;
      workPaths_.clear();
      work_.push_back(WorkItem{0, 0, 0, MatchScore::worst()});
      nextLevelAsked_ = 0;
      workUnasked_ = 0;
      deep = true;
    }
  }
  if (deep) answer = deepStep();
  if (ranOutOfTime_) {
    // Only the window's turn stopped the search: the event brings the next
    // poll once the window has handled its input.
    ++counters_.slicedPolls;
    resultsEvent_->signal();
  }
  return answer;
}

std::u16string ExplorerSearch::resultPath(std::size_t i) const { return results_.at(i).path; }

std::u16string ExplorerSearch::resultDisplayText(std::size_t i) const {
  const std::u16string path = resultPath(i);
  return std::u16string(relativePath(path));
}

bool ExplorerSearch::resultIsFolder(std::size_t i) const { return results_.at(i).folder; }

std::u16string_view ExplorerSearch::relativePath(std::u16string_view path) const {
  if (path.size() <= root_.size()) return {};
  return path.substr(root_.size() + 1);
}

std::u16string_view ExplorerSearch::itemKey(const std::u16string& arena, const WorkItem& item) {
  keyBuffer_ = root_;
  if (item.pathLength > 0) {
    keyBuffer_ += u'/';
    keyBuffer_.append(arena, item.pathStart, item.pathLength);
  }
  return keyBuffer_;
}

std::u16string_view ExplorerSearch::entryKey(const FolderListing& listing,
                                             const FolderEntry& entry) {
  keyBuffer_ = listing.folderPrefix();
  keyBuffer_.append(listing.name(entry));
  return keyBuffer_;
}

ExplorerSearch::WorkItem ExplorerSearch::addWorkItem(std::u16string& arena,
                                                     std::u16string_view parent,
                                                     std::u16string_view name, std::uint32_t depth,
                                                     const MatchScore& score) {
  WorkItem item;
  item.pathStart = static_cast<std::uint32_t>(arena.size());
  if (!parent.empty()) {
    arena.append(parent);
    arena += u'/';
  }
  arena.append(name);
  item.pathLength = static_cast<std::uint32_t>(arena.size() - item.pathStart);
  item.depth = depth;
  item.score = score;
  return item;
}
