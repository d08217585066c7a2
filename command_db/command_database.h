// The launcher's command database: commands and usage history kept as two
// sorted string pools and offset tables, the same arrays the database file
// holds, so that loading and saving are block transfers and the search works
// on the tables directly.
#ifndef RUVO_COMMAND_DB_COMMAND_DATABASE_H
#define RUVO_COMMAND_DB_COMMAND_DATABASE_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_db/command.h"
#include "command_db/folded_keywords.h"
#include "command_db/keyword_signature.h"
#include "command_db/parallel_parts.h"
#include "command_db/search_index.h"
#include "command_db/string_pool.h"
#include "utility/file/time_stamp.h"

// The four blocks of the database file.
struct DatabaseTables {
  std::vector<CommandRecord> commands;
  StringPool commandPool;
  std::vector<HistoryRecord> history;
  StringPool historyPool;
};

// The threads of the signature build for those of a scan.
ThreadUse signatureThreadUse(const ThreadUse& scan);

class CommandDatabase {
 public:
  using Clock = std::function<tansy::TimeStamp()>;
  // Usages since the last merge, by typed text; each list newest first.
  using PendingHistory = std::map<std::u16string, std::vector<PendingUsage>, std::less<>>;

  // Empty, lastTime = now. The clock gives the current time (the C
  // library's time truncated to 32 bits unless a test supplies its own).
  CommandDatabase();
  explicit CommandDatabase(Clock clock);
  // A copy has the tables, not the index, which it builds for itself.
  CommandDatabase(const CommandDatabase& other);
  CommandDatabase& operator=(const CommandDatabase& other);
  ~CommandDatabase();

  // Empties tables, pools and the pending history; lastTime stays.
  void clear();

  std::uint32_t commandCount() const { return static_cast<std::uint32_t>(tables_.commands.size()); }
  const CommandRecord& record(std::uint32_t index) const { return tables_.commands[index]; }
  // The strings of command `index`; data() is NUL-terminated. Valid until
  // the next add, load, clear or merge.
  std::u16string_view keyword(std::uint32_t index) const {
    return commandString(record(index).keyword);
  }
  std::u16string_view lowerKeyword(std::uint32_t index) const {
    return commandString(record(index).lowerKeyword);
  }
  std::u16string_view path(std::uint32_t index) const { return commandString(record(index).path); }
  std::u16string_view args(std::uint32_t index) const { return commandString(record(index).args); }
  std::u16string_view comment(std::uint32_t index) const {
    return commandString(record(index).comment);
  }
  std::u16string_view commandString(std::uint32_t offset) const {
    return tables_.commandPool.at(offset);
  }
  // The search's index (command_db/search_index.h), as far as it is built:
  // nothing of it until keywordSignatures() or buildSearchIndex() starts it.
  // The owner's thread only.
  const SearchIndex& searchIndex() const;
  // Lets a complete index drop what its build kept aside; the owner calls it
  // between searches.
  void tidySearchIndex() const;
  // Starts building the index on the threads given, in the background, and
  // returns at once (a small table is done here at once): the owner calls it
  // right after a load, so that the first keystrokes do not wait for it.
  void buildSearchIndex(PartThreads& threads) const;
  // One per command, for the fuzzy search to skip keywords without reading
  // them. Not built by the load itself, which stays a few block reads: what
  // the background has not built yet is built at this call, on as many
  // threads as `threads` allows (parts as signatureThreadUse gives), and the
  // call returns when the index is complete. Without threads given, threads
  // as ThreadUse::machineKept() allows, started for this call.
  const SignatureTable& keywordSignatures(PartThreads& threads) const;
  const SignatureTable& keywordSignatures() const;
  // The keywords that folding changes, for the fifth stage of the search;
  // completes the index as keywordSignatures() does.
  const FoldedKeywords& foldedKeywords() const;

  // Stores the command as given (no validation); a field is cut at an
  // embedded NUL, which the pool cannot hold.
  void addCommand(const Command& command);

  // Records that command `command` (an index below commandCount(), else
  // std::out_of_range) was run from `text`.
  void recordUsage(std::u16string_view text, std::uint32_t command);

  // Moves the pending usages into the saved history; nothing changes when
  // none are pending.
  void mergePendingHistory();

  // Forgets that command was run from exactly text: every usage of the pair,
  // pending and saved, goes (the history pool then holds only texts still
  // used). Other texts' usages of the command, and other commands' usages
  // of the text, stay. False when there was none.
  bool forgetUsages(std::u16string_view text, std::uint32_t command);

  // Index of the first command whose lowerKeyword is not less than s.
  std::uint32_t lowerBoundKeyword(std::u16string_view s) const;
  // The pending usages of exactly this text, newest first (empty if none).
  const std::vector<PendingUsage>& pendingUsages(std::u16string_view text) const;
  // [first, last) of the saved history records whose text is exactly text.
  std::pair<std::uint32_t, std::uint32_t> savedHistoryRange(std::u16string_view text) const;

  const PendingHistory& pendingHistory() const { return pending_; }
  std::uint32_t historyCount() const { return static_cast<std::uint32_t>(tables_.history.size()); }
  const HistoryRecord& historyRecord(std::uint32_t index) const { return tables_.history[index]; }
  std::u16string_view historyText(std::uint32_t index) const {
    return tables_.historyPool.at(historyRecord(index).text);
  }
  tansy::TimeStamp lastTime() const { return lastTime_; }

  // For the file reader and writer: the blocks as they are, and replacing
  // the whole content with blocks whose offsets and indices were checked
  // (pending history emptied, lastTime kept).
  const DatabaseTables& tables() const { return tables_; }
  void adoptTables(DatabaseTables tables);

 private:
  void shiftHistoryIndices(std::uint32_t from);
  // Before the table changes: nothing reads it in the background any more,
  // and the index, if started, is complete (so it can follow the change) or
  // gone.
  void finishIndex();
  void dropIndex();

  Clock clock_;
  DatabaseTables tables_;
  // A cache: the database belongs to one thread, whose index other threads
  // build. Shared with the background work, which may outlive the
  // database's use of it (it then finds it cancelled).
  mutable std::shared_ptr<SearchIndex> index_;
  PendingHistory pending_;
  tansy::TimeStamp lastTime_;
};

#endif
