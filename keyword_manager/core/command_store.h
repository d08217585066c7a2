// The keyword manager's database while it is being edited: the commands in
// list order (the order they were loaded in, new ones at the end) and their
// usage history.
//
// The history is kept in the command order of the filter database (keyword
// without regard to case, then keyword, path, args and comment by code units)
// of the command each entry belongs to, every command's entries together and
// in the order they were read. Commands with equal fields are told apart by
// their place in the list, so their entries form separate blocks too. That
// is what lets one command's entries be found by binary search, and it is
// why every change of a command's fields goes through replace(): path, args
// and comment decide the order as much as the keyword does, so a field
// changed in place would leave the command's block where it no longer
// belongs.
#ifndef RUVO_KEYWORD_MANAGER_CORE_COMMAND_STORE_H
#define RUVO_KEYWORD_MANAGER_CORE_COMMAND_STORE_H

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "command_db/command.h"
#include "command_db/command_list.h"
#include "utility/file/time_stamp.h"

class CommandStore {
 private:
  struct Stored {
    Command fields;
    // Increases along the list: the place in the list, for ordering equal
    // commands, without renumbering when a command is removed; also the
    // command's Id.
    std::uint64_t serial = 0;
    // Scratch for toList(): the command's index in the list written.
    mutable std::uint32_t index = 0;
  };
  using Commands = std::list<Stored>;

 public:
  // A command of the store. Stays valid, and keeps naming the same command,
  // until that command is removed or the store is cleared, assigned or
  // destroyed.
  class Ref {
   public:
    Ref() = default;
    const Command& operator*() const { return it_->fields; }
    const Command* operator->() const { return &it_->fields; }
    bool operator==(const Ref& other) const { return it_ == other.it_; }
    bool operator!=(const Ref& other) const { return it_ != other.it_; }

   private:
    friend class CommandStore;
    explicit Ref(Commands::iterator it) : it_(it) {}
    Commands::iterator it_{};
  };

  struct Usage {
    std::u16string text;  // the typed text
    Ref command;
    tansy::TimeStamp time = 0;
  };

  CommandStore() = default;
  CommandStore(const CommandStore&) = delete;
  CommandStore& operator=(const CommandStore&) = delete;
  CommandStore(CommandStore&&) = default;
  // Takes other's content; its commands get ids this store has not given
  // yet (see Id).
  CommandStore& operator=(CommandStore&& other) noexcept;

  // What names a command for a holder that must not keep a Ref, which
  // dangles once its command is removed (a check that runs while the
  // database is edited): never given to another command of this store,
  // also after a removal, clear() or the assignment of a new content.
  using Id = std::uint64_t;
  Id idOf(Ref command) const { return command.it_->serial; }
  // The commands with these ids that are still in the store, in list order;
  // ids of commands that are gone are passed over. Linear in the store's
  // size.
  std::vector<Ref> find(const std::vector<Id>& ids);

  // The content of a database file as the list reader delivers it: the
  // commands in list order, every usage naming a command by index (an index
  // outside the list throws std::out_of_range, leaving nothing built).
  static CommandStore fromList(FilterDatabase list);
  // The commands in list order and the history with list indices, in the
  // store's history order.
  FilterDatabase toList() const;

  std::size_t size() const { return commands_.size(); }
  bool empty() const { return commands_.empty(); }

  // Adds the command at the end of the list; the history is unchanged.
  Ref append(Command command);
  // Sets the four fields and moves the command's history entries, as one
  // block in their order, to the place the new fields take.
  void replace(Ref command, std::u16string keyword, std::u16string path, std::u16string args,
               std::u16string comment);
  // Erases the command's history entries, then the command.
  void remove(Ref command);
  // The same for several commands at once, in one pass over the history (a
  // ref may appear more than once).
  void remove(const std::vector<Ref>& commands);
  // All commands and all history.
  void clear();
  // All history; the commands stay.
  void clearHistory();

  // The commands in list order.
  std::vector<Ref> commands();
  // Calls visit(ref) for every command in list order.
  template <typename Visit>
  void forEach(Visit visit) {
    for (auto it = commands_.begin(); it != commands_.end(); ++it) visit(Ref(it));
  }

  const std::vector<Usage>& history() const { return history_; }
  // The command's entries: [first, second) of history().
  std::pair<std::size_t, std::size_t> historyOf(Ref command) const;

  // Whether the history is in the order described above, every entry naming
  // a command of the store (for tests and checks; linear).
  bool historyInOrder() const;

  // Counts the changes of the content: every call that changed a field, a
  // command or the history, and every assignment of a new content. Equal
  // counts mean an unchanged database; a replace() that sets the fields
  // they already have (the selection leaving a row unedited) is no change.
  std::uint64_t changes() const { return changes_; }

 private:
  // The history order of two commands: fields in command order, then place.
  static bool storedLess(const Stored& a, const Stored& b);
  std::pair<std::vector<Usage>::iterator, std::vector<Usage>::iterator> blockOf(
      const Stored& command);

  Commands commands_;
  std::vector<Usage> history_;
  std::uint64_t nextSerial_ = 0;
  std::uint64_t changes_ = 0;
};

#endif
