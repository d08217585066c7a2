#include "launcher/explorer_mode.h"

#include <algorithm>
#include <utility>

#include "utility/file/file_entry.h"
#include "utility/file/path.h"

namespace {

std::u16string slashed(std::u16string path) {
  std::replace(path.begin(), path.end(), u'\\', u'/');
  return path;
}

}  // namespace

ExplorerMode::ExplorerMode(winui::MessageLoop& loop, std::function<void()> fill,
                           std::shared_ptr<FolderSource> source)
    : search_(std::move(source)), waiter_(loop, std::move(fill)) {}

ExplorerMode::~ExplorerMode() { stop(); }

bool ExplorerMode::enter(const std::u16string& path, const std::u16string& prefix) {
  if (!tansy::isFolderPath(path)) return false;
  if (!active_) {
    active_ = true;
    startWaiting();
  }
  search_.setRoot(slashed(path));
  prefix_ = prefix;
  return true;
}

void ExplorerMode::startWaiting() {
  // The waiter owns and closes the handle it waits on; the event stays the
  // search's, so the waiter gets a copy of the handle.
  HANDLE own = static_cast<HANDLE>(search_.resultsEvent().nativeHandle());
  HANDLE copy = nullptr;
  if (own != nullptr && DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy,
                                        SYNCHRONIZE, FALSE, 0)) {
    waiter_.start(copy);
  }
}

void ExplorerMode::leave() {
  if (!active_) return;
  active_ = false;
  waiter_.stop();
  // Nobody drains the answers any more: the worker must not keep reading
  // (and retrying a full answer ring) for a search nobody looks at. Nor is
  // anything held for rows nobody sees; the cache, within its budget, stays
  // for a return to the same folder.
  search_.clearResults();
  prefix_.clear();
}

void ExplorerMode::filter(const std::u16string& editText) {
  const std::u16string_view text(editText);
  search_.setFilter(text.size() > prefix_.size() ? text.substr(prefix_.size())
                                                 : std::u16string_view());
}

void ExplorerMode::reload() { search_.reset(); }

void ExplorerMode::applyLimits(std::uint32_t maxResult, std::int32_t depth,
                               std::uint32_t memoryBytes) {
  resultLimit_ = maxResult;
  search_.setResultLimit(maxResult);
  search_.setDepthLimit(depth);
  search_.setMemoryBudget(memoryBytes);
}

std::vector<ResultRow> ExplorerMode::rows() {
  search_.poll();
  const std::size_t n = std::min<std::size_t>(search_.resultCount(), resultLimit_);
  std::vector<ResultRow> rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    ResultRow row;
    row.item = static_cast<std::uint32_t>(i);
    row.text = search_.resultDisplayText(i);
    row.iconPath = search_.resultPath(i);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::u16string ExplorerMode::resultPath(std::size_t i) const {
  return i < search_.resultCount() ? search_.resultPath(i) : std::u16string();
}

std::u16string ExplorerMode::typedPath(const std::u16string& editText) const {
  const std::u16string rest =
      editText.size() > prefix_.size() ? editText.substr(prefix_.size()) : u"";
  return search_.root() + u"/" + slashed(rest);
}

std::u16string ExplorerMode::caption() const { return tansy::backslashPath(search_.root()); }

void ExplorerMode::stop() {
  waiter_.stop();
  search_.stopWorker();
}
