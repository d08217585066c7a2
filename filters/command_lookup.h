// Finding, for a usage that a format reader found, the first command of the
// sorted list that it names: by keyword (ver 0.1) or by all four fields
// (XML ver 0.2). Usages as the filters write them come in the order of their
// commands, so a usage of the command found last or of the next one is
// known at once; any other goes to a hash table of the list, so that a
// million usages in any order still cost a million lookups, not a million
// searches through the strings.
#ifndef RUVO_FILTERS_COMMAND_LOOKUP_H
#define RUVO_FILTERS_COMMAND_LOOKUP_H

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "command_db/command.h"
#include "filters/filter_database.h"

class CommandLookup {
 public:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  // What a usage names its command by; the keyword rule reads the keyword
  // alone.
  struct Description {
    std::u16string_view keyword, path, args, comment;
  };

  // The commands must outlive the lookup and stay unchanged.
  CommandLookup(const std::vector<Command>& commands, MatchRule rule);

  // The index of the first command that matches the description under the
  // rule, or kNone.
  std::uint32_t find(const Command& description);
  // The same for the keyword rule, by the keyword alone.
  std::uint32_t findKeyword(std::u16string_view keyword);
  std::uint32_t find(const Description& description);

  // The lookup of the command found last and of the next one alone: kNone
  // when the description names neither (it may still name another).
  std::uint32_t findNearLast(const Description& description);

  // Builds the table now, if no lookup has; after it, findInTable may be
  // called from several threads at once (and nothing else meanwhile).
  void prepareTable();
  std::uint32_t findInTable(const Description& description) const;

 private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t command;  // kNone: empty
  };

  std::uint64_t hashOf(const Description& description) const;
  bool matches(const Command& command, const Description& description) const;

  const std::vector<Command>& commands_;
  MatchRule rule_;
  std::uint32_t last_ = 0;   // the command found last
  std::vector<Slot> slots_;  // empty until a lookup needs it
  std::size_t mask_ = 0;
};

#endif
