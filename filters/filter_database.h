// The in-memory database of a conversion, and of the keyword manager: an
// ordered list of commands and the usage history, each entry naming its
// command by index into the list.
//
// It is the shape in which the database file's list reader delivers its
// content (command_db/command_list.h), so a file read for a conversion or for
// editing needs no copy.
#ifndef RUVO_FILTERS_FILTER_DATABASE_H
#define RUVO_FILTERS_FILTER_DATABASE_H

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include "command_db/command.h"
#include "command_db/command_list.h"
#include "command_db/command_order.h"
#include "utility/file/time_stamp.h"

// A usage as a format reader found it, before it is attached to a command:
// the command is described by its fields (ver 0.1 fills only the keyword).
struct PendingHistoryEntry {
  std::u16string text;
  tansy::TimeStamp time = 0;
  Command command;
};

// How a pending entry finds its command.
enum class MatchRule {
  Keyword,    // equal keyword (ver 0.1)
  AllFields,  // equal keyword, path, args and comment (XML ver 0.2)
};

// Replaces the database's content: the commands sorted stably in command
// order, then every pending entry, taken in the (stable) command order of its
// description, attached to the first command of the list that matches it;
// entries that match none are dropped.
void buildDatabase(FilterDatabase& database, std::vector<Command> commands,
                   std::vector<PendingHistoryEntry> pendingHistory, MatchRule rule);

// Readers collect what they read in a deque: it grows without copying what
// it holds and without the spare half a doubling vector keeps. This moves
// the items into a vector of their exact number, freeing the deque's blocks
// as they are emptied.
template <class T>
std::vector<T> takeAll(std::deque<T>& items) {
  std::vector<T> all;
  all.reserve(items.size());
  while (!items.empty()) {
    all.push_back(std::move(items.front()));
    items.pop_front();
  }
  return all;
}

// buildDatabase's attachment for readers that meet the usages after all the
// commands and need not keep a description per usage: each usage is looked
// up as it comes and kept with its command index only. For the keyword rule
// the descriptions must be keywords alone (no path, args or comment), for
// which buildDatabase gives the same.
class CommandLookup;
// Work on the final (sorted) commands that can run while the usages are read
// and attached, such as laying out the commands of the file a conversion
// writes: it must only read them.
using CommandsAlongside = std::function<void(const std::vector<Command>& commands)>;

class UsageAttacher {
 public:
  // Replaces the database's content with the commands, sorted. alongside,
  // when given, is called once with them on a thread of its own (on this one
  // for a few thousand commands or fewer, or when no thread can be started);
  // finish() waits for it and rethrows what it threw, and a reading that
  // fails waits for it here as well.
  UsageAttacher(FilterDatabase& database, std::vector<Command> commands, MatchRule rule,
                CommandsAlongside alongside = {});
  ~UsageAttacher();
  UsageAttacher(const UsageAttacher&) = delete;
  UsageAttacher& operator=(const UsageAttacher&) = delete;

  // A usage of the command that the description names; dropped when none.
  void add(std::u16string_view text, tansy::TimeStamp time, const Command& description);
  // The same, for the keyword rule, by the keyword alone.
  void addByKeyword(std::u16string_view text, tansy::TimeStamp time, std::u16string_view keyword);
  // Puts the history in the order of the commands, the usages of one
  // command in the order added.
  void finish();

 private:
  struct Batch;

  void attach(std::u16string_view text, tansy::TimeStamp time, std::u16string_view keyword,
              std::u16string_view path, std::u16string_view args, std::u16string_view comment);
  void sendBatch();
  void receiveOldestBatch();
  void waitForTable();
  void waitAlongside();

  FilterDatabase& database_;
  std::unique_ptr<CommandLookup> lookup_;
  // In the order added; a usage whose command a batch still looks up holds
  // kPending, one that names no command kNone until finish() drops it.
  std::deque<ListedUsage> attached_;
  bool batching_ = false;
  std::unique_ptr<Batch> batch_;             // being filled
  std::deque<std::unique_ptr<Batch>> sent_;  // looked up on their threads, oldest first
  unsigned maxBatchesSent_ = 1;
  std::thread tableThread_;  // builds the lookup's table before the first batch is sent
  CommandsAlongside alongside_;
  std::exception_ptr alongsideFailure_;  // written by its thread before the join
  std::thread alongsideThread_;
};

#endif
