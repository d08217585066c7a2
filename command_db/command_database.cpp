#include "command_db/command_database.h"

#include <algorithm>
#include <ctime>

#include "utility/text/char_class.h"

namespace {

tansy::TimeStamp systemTime() { return static_cast<tansy::TimeStamp>(std::time(nullptr)); }

// The pool ends each string at NUL, so a field is stored up to its first one.
std::u16string_view upToNul(std::u16string_view s) { return s.substr(0, s.find(u'\0')); }

}  // namespace

CommandDatabase::CommandDatabase() : CommandDatabase(Clock(systemTime)) {}

CommandDatabase::CommandDatabase(Clock clock)
    : clock_(std::move(clock)),
      index_(std::make_shared<SearchIndex>(tables_.commands, tables_.commandPool)),
      lastTime_(clock_()) {}

CommandDatabase::CommandDatabase(const CommandDatabase& other)
    : clock_(other.clock_),
      tables_(other.tables_),
      index_(std::make_shared<SearchIndex>(tables_.commands, tables_.commandPool)),
      pending_(other.pending_),
      lastTime_(other.lastTime_) {}

CommandDatabase& CommandDatabase::operator=(const CommandDatabase& other) {
  if (this != &other) {
    dropIndex();
    clock_ = other.clock_;
    tables_ = other.tables_;
    pending_ = other.pending_;
    lastTime_ = other.lastTime_;
  }
  return *this;
}

CommandDatabase::~CommandDatabase() { index_->cancel(); }

void CommandDatabase::dropIndex() {
  index_->cancel();
  index_ = std::make_shared<SearchIndex>(tables_.commands, tables_.commandPool);
}

void CommandDatabase::finishIndex() {
  if (index_->started()) index_->finish();
}

void CommandDatabase::clear() {
  dropIndex();
  tables_ = DatabaseTables();
  pending_.clear();
}

void CommandDatabase::adoptTables(DatabaseTables tables) {
  clear();
  tables_ = std::move(tables);
}

// A signature costs some three times what the scan spends on a keyword, so
// the parts may be smaller.
ThreadUse signatureThreadUse(const ThreadUse& scan) {
  ThreadUse build = scan;
  build.minItemsPerPart = std::max<std::uint32_t>(build.minItemsPerPart / 4, 1);
  return build;
}

const SearchIndex& CommandDatabase::searchIndex() const { return *index_; }

void CommandDatabase::tidySearchIndex() const {
  if (index_->complete()) index_->releasePieces();
}

// Below this many commands the whole index costs less than a wake-up.
constexpr std::uint32_t kBackgroundIndexFrom = 1u << 14;

void CommandDatabase::buildSearchIndex(PartThreads& threads) const {
  if (index_->started()) return;
  index_->start();
  if (commandCount() >= kBackgroundIndexFrom &&
      threads.background([index = index_] { return index->buildPiece(); })) {
    return;
  }
  index_->finish();
}

// The parts claim pieces in turn, so the threads share out what the
// background has left.
const SignatureTable& CommandDatabase::keywordSignatures(PartThreads& threads) const {
  SearchIndex& index = *index_;
  if (!index.complete()) {
    index.start();
    const std::uint32_t count = commandCount();
    threads.run(count, PartThreads::partsFor(count, signatureThreadUse(threads.use())),
                [&](std::size_t, std::uint32_t, std::uint32_t) {
                  while (index.buildPiece()) {}
                });
    index.finish();
  }
  return index.signatures();
}

const SignatureTable& CommandDatabase::keywordSignatures() const {
  if (index_->complete()) return index_->signatures();
  PartThreads threads(ThreadUse::machineKept());
  return keywordSignatures(threads);
}

const FoldedKeywords& CommandDatabase::foldedKeywords() const {
  keywordSignatures();
  return index_->folded();
}

// Rebuilds the pool with the new strings and moves every record's offsets
// along; the record then goes in front of the first one that does not order
// before it, and the usages of the commands behind it follow them.
void CommandDatabase::addCommand(const Command& command) {
  const std::u16string lower = tansy::toLowerCopy(upToNul(command.keyword));
  const std::u16string_view fields[5] = {upToNul(command.keyword), lower, upToNul(command.path),
                                         upToNul(command.args), upToNul(command.comment)};
  std::vector<std::u16string_view> strings(std::begin(fields), std::end(fields));
  std::sort(strings.begin(), strings.end());
  strings.erase(std::unique(strings.begin(), strings.end()), strings.end());

  finishIndex();
  std::vector<std::uint32_t> offsets;
  const PoolInsertion insertion = tables_.commandPool.insertSorted(strings, offsets);
  if (!insertion.empty()) {
    for (auto& r : tables_.commands) {
      r.keyword = insertion.remap(r.keyword);
      r.lowerKeyword = insertion.remap(r.lowerKeyword);
      r.path = insertion.remap(r.path);
      r.args = insertion.remap(r.args);
      r.comment = insertion.remap(r.comment);
    }
  }
  auto offsetOf = [&](std::u16string_view field) {
    return offsets[std::lower_bound(strings.begin(), strings.end(), field) - strings.begin()];
  };
  CommandRecord record;
  record.keyword = offsetOf(fields[0]);
  record.lowerKeyword = offsetOf(fields[1]);
  record.path = offsetOf(fields[2]);
  record.args = offsetOf(fields[3]);
  record.comment = offsetOf(fields[4]);

  auto& table = tables_.commands;
  const auto at = std::lower_bound(table.begin(), table.end(), record, recordLess);
  const auto position = static_cast<std::uint32_t>(at - table.begin());
  table.insert(at, record);
  if (index_->complete()) index_->insert(position, lower);
  shiftHistoryIndices(position);
}

void CommandDatabase::shiftHistoryIndices(std::uint32_t from) {
  for (auto& h : tables_.history) {
    if (h.command >= from) ++h.command;
  }
  for (auto& entry : pending_) {
    for (auto& usage : entry.second) {
      if (usage.command >= from) ++usage.command;
    }
  }
}

std::uint32_t CommandDatabase::lowerBoundKeyword(std::u16string_view s) const {
  const auto& table = tables_.commands;
  const auto& pool = tables_.commandPool;
  const auto at = std::partition_point(table.begin(), table.end(), [&](const CommandRecord& r) {
    return comparePooled(pool.pointer(r.lowerKeyword), s) < 0;
  });
  return static_cast<std::uint32_t>(at - table.begin());
}

const std::vector<PendingUsage>& CommandDatabase::pendingUsages(std::u16string_view text) const {
  static const std::vector<PendingUsage> none;
  const auto it = pending_.find(text);
  return it == pending_.end() ? none : it->second;
}

std::pair<std::uint32_t, std::uint32_t> CommandDatabase::savedHistoryRange(
    std::u16string_view text) const {
  const auto& table = tables_.history;
  const auto& pool = tables_.historyPool;
  const auto first = std::partition_point(table.begin(), table.end(), [&](const HistoryRecord& h) {
    return comparePooled(pool.pointer(h.text), text) < 0;
  });
  const auto last = std::partition_point(first, table.end(), [&](const HistoryRecord& h) {
    return comparePooled(pool.pointer(h.text), text) <= 0;
  });
  return {static_cast<std::uint32_t>(first - table.begin()),
          static_cast<std::uint32_t>(last - table.begin())};
}
