#include "filters/filter_database.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <system_error>
#include <utility>

#include <boost/numeric/conversion/cast.hpp>

#include "command_db/record_sort.h"
#include "filters/command_lookup.h"

// The entries in the stable command order of their descriptions, each
// attached to the first command that matches it: those that match come in
// the order of the commands they attach to, because the first match of a
// description moves along the list as the description moves along the
// command order. The keyword rule attaches descriptions that differ in
// path, args or comment to one command; those fields order them among
// themselves.
void buildDatabase(FilterDatabase& database, std::vector<Command> commands,
                   std::vector<PendingHistoryEntry> pendingHistory, MatchRule rule) {
  database.commands.clear();
  database.history.clear();
  sortCommands(commands);
  database.commands = std::move(commands);

  struct Attached {
    std::uint32_t entry;
    std::uint32_t command;
  };
  std::vector<Attached> attached;
  {
    CommandLookup lookup(database.commands, rule);
    for (std::size_t e = 0; e < pendingHistory.size(); ++e) {
      const std::uint32_t command = lookup.find(pendingHistory[e].command);
      if (command != CommandLookup::kNone)
        attached.push_back(Attached{static_cast<std::uint32_t>(e), command});
    }
  }
  stableSortByIndex(attached, database.commands.size(),
                    [](const Attached& a) { return a.command; });
  if (rule == MatchRule::Keyword) {
    const auto byOtherFields = [&pendingHistory](const Attached& a, const Attached& b) {
      const Command& x = pendingHistory[a.entry].command;
      const Command& y = pendingHistory[b.entry].command;
      if (const int c = x.path.compare(y.path)) return c < 0;
      if (const int c = x.args.compare(y.args)) return c < 0;
      return x.comment.compare(y.comment) < 0;
    };
    for (std::size_t i = 0; i < attached.size();) {
      std::size_t end = i + 1;
      while (end < attached.size() && attached[end].command == attached[i].command) ++end;
      if (end - i > 1)
        std::stable_sort(attached.begin() + i, attached.begin() + end, byOtherFields);
      i = end;
    }
  }
  database.history.reserve(attached.size());
  for (const Attached& a : attached) {
    PendingHistoryEntry& entry = pendingHistory[a.entry];
    database.history.push_back(ListedUsage{std::move(entry.text), a.command, entry.time});
  }
}

namespace {
constexpr std::size_t kAlongsideThreadFrom = 8192;  // commands
// Usages whose commands are looked up together on a thread of their own.
constexpr std::size_t kBatchUsages = 4096;
constexpr std::uint32_t kPending = CommandLookup::kNone - 1;
}  // namespace

// Usages that name neither the command found last nor the next one, as most
// usages of a list in no order do: each such lookup in the table reads a
// slot and the strings of a command from anywhere in a list of hundreds of
// megabytes, which costs far more than reading the usage did. They are
// gathered with copies of their descriptions in one buffer and looked up on
// other threads while the reading goes on; at most a few batches are away
// at once, which bounds the copies.
struct UsageAttacher::Batch {
  struct Field {
    std::uint32_t at, size;
  };
  struct Entry {
    std::size_t attached;  // index into attached_
    Field fields[4];
  };
  std::vector<char16_t> units;
  std::vector<Entry> entries;
  std::vector<std::uint32_t> found;
  std::thread thread;

  Field keep(std::u16string_view text) {
    const Field field{boost::numeric_cast<std::uint32_t>(units.size()),
                      boost::numeric_cast<std::uint32_t>(text.size())};
    units.insert(units.end(), text.begin(), text.end());
    return field;
  }
  std::u16string_view view(Field field) const {
    return std::u16string_view(units.data() + field.at, field.size);
  }

  void lookUp(const CommandLookup& lookup) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Field* f = entries[i].fields;
      found[i] = lookup.findInTable(
          CommandLookup::Description{view(f[0]), view(f[1]), view(f[2]), view(f[3])});
    }
  }
};

UsageAttacher::UsageAttacher(FilterDatabase& database, std::vector<Command> commands,
                             MatchRule rule, CommandsAlongside alongside)
    : database_(database), alongside_(std::move(alongside)) {
  database_.commands.clear();
  database_.history.clear();
  sortCommands(commands);
  database_.commands = std::move(commands);
  lookup_ = std::make_unique<CommandLookup>(database_.commands, rule);
  // A small list is looked up sooner than a thread starts.
  batching_ = database_.commands.size() >= kAlongsideThreadFrom;
  const unsigned processors = std::thread::hardware_concurrency();
  maxBatchesSent_ = processors > 2 ? std::min(4u, processors - 1) : 1u;
  // Hashing every command takes as long as reading a good part of the
  // usages: it is done meanwhile. The first batch waits for it.
  if (batching_) {
    try {
      tableThread_ = std::thread([this] {
        try {
          lookup_->prepareTable();
        } catch (const std::bad_alloc&) {
          // The table is left empty; the first batch builds it on the
          // reading thread, where the failure reaches the caller.
        }
      });
    } catch (const std::system_error&) {}
  }
  if (!alongside_) return;
  const auto run = [this] {
    try {
      alongside_(database_.commands);
    } catch (...) {
      alongsideFailure_ = std::current_exception();
    }
  };
  // A small list is laid out sooner than a thread starts.
  if (database_.commands.size() < kAlongsideThreadFrom) {
    run();
    return;
  }
  try {
    alongsideThread_ = std::thread(run);
  } catch (const std::system_error&) {
    run();
  }
}

// A reading that failed leaves the work's failure unreported: the reading's
// own goes up.
UsageAttacher::~UsageAttacher() {
  waitForTable();
  for (const auto& batch : sent_) {
    if (batch->thread.joinable()) batch->thread.join();
  }
  if (alongsideThread_.joinable()) alongsideThread_.join();
}

// When the table's thread could not allocate it, the first batch builds it
// on this thread.
void UsageAttacher::waitForTable() {
  if (tableThread_.joinable()) tableThread_.join();
}

void UsageAttacher::waitAlongside() {
  if (alongsideThread_.joinable()) alongsideThread_.join();
  if (alongsideFailure_) std::rethrow_exception(std::exchange(alongsideFailure_, nullptr));
}

// Each kept text is an exact copy, not a buffer that grew.
void UsageAttacher::attach(std::u16string_view text, tansy::TimeStamp time,
                           std::u16string_view keyword, std::u16string_view path,
                           std::u16string_view args, std::u16string_view comment) {
  const CommandLookup::Description description{keyword, path, args, comment};
  if (!batching_) {
    const std::uint32_t command = lookup_->find(description);
    if (command != CommandLookup::kNone)
      attached_.push_back(ListedUsage{std::u16string(text), command, time});
    return;
  }
  // findNearLast reads only the commands, which the table's thread only
  // reads too.
  const std::uint32_t near = lookup_->findNearLast(description);
  attached_.push_back(
      ListedUsage{std::u16string(text), near == CommandLookup::kNone ? kPending : near, time});
  if (near != CommandLookup::kNone) return;
  if (!batch_) batch_ = std::make_unique<Batch>();
  batch_->entries.push_back(Batch::Entry{
      attached_.size() - 1,
      {batch_->keep(keyword), batch_->keep(path), batch_->keep(args), batch_->keep(comment)}});
  if (batch_->entries.size() == kBatchUsages) sendBatch();
}

void UsageAttacher::add(std::u16string_view text, tansy::TimeStamp time,
                        const Command& description) {
  attach(text, time, description.keyword, description.path, description.args, description.comment);
}

void UsageAttacher::addByKeyword(std::u16string_view text, tansy::TimeStamp time,
                                 std::u16string_view keyword) {
  attach(text, time, keyword, {}, {}, {});
}

// The table is complete before any batch's thread reads it.
void UsageAttacher::sendBatch() {
  std::unique_ptr<Batch> batch = std::move(batch_);
  if (!batch) return;
  if (sent_.size() >= maxBatchesSent_) receiveOldestBatch();
  waitForTable();
  lookup_->prepareTable();
  batch->found.resize(batch->entries.size());
  Batch& sending = *batch;
  sent_.push_back(std::move(batch));
  try {
    sending.thread = std::thread([&sending, this] { sending.lookUp(*lookup_); });
  } catch (const std::system_error&) {
    sending.lookUp(*lookup_);
  }
}

void UsageAttacher::receiveOldestBatch() {
  Batch& batch = *sent_.front();
  if (batch.thread.joinable()) batch.thread.join();
  for (std::size_t i = 0; i < batch.entries.size(); ++i)
    attached_[batch.entries[i].attached].command = batch.found[i];
  sent_.pop_front();
}

void UsageAttacher::finish() {
  sendBatch();
  while (!sent_.empty()) receiveOldestBatch();
  waitAlongside();
  if (batching_) {
    attached_.erase(
        std::remove_if(attached_.begin(), attached_.end(),
                       [](const ListedUsage& h) { return h.command == CommandLookup::kNone; }),
        attached_.end());
  }
  database_.history = takeAll(attached_);
  stableSortByIndex(database_.history, database_.commands.size(),
                    [](const ListedUsage& h) { return h.command; });
}
