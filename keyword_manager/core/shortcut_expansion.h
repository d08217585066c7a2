// Expanding commands whose path is a shell shortcut (".lnk") or an internet
// shortcut (".url") into what the shortcut points to: one ChangeProposal per
// command that can be expanded, which the user reviews (the expansion
// dialog) before the accepted ones are written into the database.
//
// The shortcut files are read through ShortcutReader, so that the rules run
// (and are tested) without the shell.
#ifndef RUVO_KEYWORD_MANAGER_CORE_SHORTCUT_EXPANSION_H
#define RUVO_KEYWORD_MANAGER_CORE_SHORTCUT_EXPANSION_H

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyword_manager/core/command_store.h"

// What a shell shortcut holds, as far as the expansion needs it.
struct ShortcutLink {
  std::u16string targetPath;  // empty for a shell-namespace item
  std::u16string arguments;
  std::u16string description;
  std::u16string workingDirectory;
  int showCommand = 0;  // an SW_ value
  // False when a text filled the reader's buffer, so that it may have been
  // cut: such a shortcut is not expanded.
  bool complete = true;
};

class ShortcutReader {
 public:
  virtual ~ShortcutReader() = default;
  // The ".lnk" file at path ("/" or "\" separators). Throws tansy::Exception
  // when it cannot be read.
  virtual ShortcutLink readLink(const std::u16string& path) = 0;
  // The URL of the ".url" file at path. Throws tansy::Exception when the file
  // cannot be read or holds none.
  virtual std::u16string readUrl(const std::u16string& path) = 0;
};

// The new values for one command; an empty args or comment leaves that
// field as it is.
struct ChangeProposal {
  CommandStore::Ref command;
  std::u16string path;
  std::u16string args;
  std::u16string comment;
};

// Whether the path's extension (the text after its last ".") is "lnk" or
// "url" in any case: the commands the expansion looks at.
bool isShortcutPath(std::u16string_view path);

// SW_SHOWNORMAL: only a shortcut that runs its program normally is expanded.
constexpr int kShowNormal = 1;

// The proposal for one command, or none: its path's extension (after the
// last ".") is "lnk" or "url" in any case; a ".lnk" must run normally, have
// a file-system target, and start in the target's own folder; its arguments
// go before the command's own, and its description becomes the comment of
// a command without one. A ".url" gives its URL as the path. A shortcut
// that cannot be read gives none.
std::optional<ChangeProposal> proposeExpansion(CommandStore::Ref command, ShortcutReader& reader);
// The proposals for the commands, in their order.
std::vector<ChangeProposal> proposeExpansions(const std::vector<CommandStore::Ref>& commands,
                                              ShortcutReader& reader);

// Writes the proposal into its command through the database's replace(), so
// the command's usage history moves with it.
void applyProposal(CommandStore& store, const ChangeProposal& proposal);

// The expansion dialog's table: a proposal's cells, the texts of the
// before-and-after fields, and the order of a column.
class ExpansionTable {
 public:
  static constexpr int kColumns = 7;
  enum Column { kKeyword, kOldPath, kOldArgs, kOldComment, kNewPath, kNewArgs, kNewComment };

  explicit ExpansionTable(std::vector<ChangeProposal> proposals)
      : proposals_(std::move(proposals)) {}

  const std::vector<ChangeProposal>& proposals() const { return proposals_; }
  std::size_t size() const { return proposals_.size(); }

  // Keyword, old path, args and comment, new path, args and comment (empty
  // where the proposal leaves the field).
  std::array<std::u16string, kColumns> cells(std::size_t index) const;
  // "old path" CR LF "old args".
  std::u16string beforeText(std::size_t index) const;
  // "new path" CR LF the args the command will have.
  std::u16string afterText(std::size_t index) const;
  // <0, 0, >0 for two proposals by a column: the keyword without regard to
  // case, every other column by code units.
  int compare(int column, std::size_t a, std::size_t b) const;

  // A click on a column header: true for descending, when the column is
  // the one sorted last (then none is), else ascending (and it becomes the
  // one sorted last).
  bool sortDescending(int column);
  int lastSortedColumn() const { return lastSortedColumn_; }

  // Writes the proposals at these indices into the database.
  void apply(CommandStore& store, const std::vector<std::size_t>& indices) const;

 private:
  std::vector<ChangeProposal> proposals_;
  int lastSortedColumn_ = -1;
};

#endif
