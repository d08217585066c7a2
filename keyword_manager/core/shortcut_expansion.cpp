#include "keyword_manager/core/shortcut_expansion.h"

#include <utility>

#include "utility/exception.h"
#include "utility/file/path.h"
#include "utility/text/char_class.h"

namespace {

// The text after the last "." of the path; empty without one.
std::u16string_view extensionOf(std::u16string_view path) {
  const std::size_t dot = path.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view() : path.substr(dot + 1);
}

bool isBlank(std::u16string_view text) {
  for (char16_t c : text) {
    if (!tansy::isSpaceUnit(c)) return false;
  }
  return true;
}

std::optional<ChangeProposal> proposeFromLink(CommandStore::Ref command, ShortcutReader& reader) {
  const ShortcutLink link = reader.readLink(tansy::backslashPath(command->path));
  if (!link.complete || link.showCommand != kShowNormal || link.targetPath.empty())
    return std::nullopt;
  // A shortcut that starts its program somewhere else than in the
  // program's own folder would not run the same as a command.
  if (tansy::compareNoCase(tansy::normalizePath(link.workingDirectory),
                           tansy::directoryPart(tansy::normalizePath(link.targetPath))) != 0) {
    return std::nullopt;
  }
  ChangeProposal proposal;
  proposal.command = command;
  proposal.path = link.targetPath;
  if (!link.arguments.empty()) proposal.args = link.arguments + u" " + command->args;
  if (isBlank(command->comment)) proposal.comment = link.description;
  return proposal;
}

std::optional<ChangeProposal> proposeFromUrl(CommandStore::Ref command, ShortcutReader& reader) {
  std::u16string url = reader.readUrl(command->path);
  if (url.empty()) return std::nullopt;
  ChangeProposal proposal;
  proposal.command = command;
  proposal.path = std::move(url);
  return proposal;
}

}  // namespace

bool isShortcutPath(std::u16string_view path) {
  const std::u16string_view extension = extensionOf(path);
  return tansy::compareNoCase(extension, u"lnk") == 0 ||
         tansy::compareNoCase(extension, u"url") == 0;
}

std::optional<ChangeProposal> proposeExpansion(CommandStore::Ref command, ShortcutReader& reader) {
  const std::u16string_view extension = extensionOf(command->path);
  try {
    if (tansy::compareNoCase(extension, u"lnk") == 0) return proposeFromLink(command, reader);
    if (tansy::compareNoCase(extension, u"url") == 0) return proposeFromUrl(command, reader);
  } catch (const tansy::Exception&) {
    // An unreadable shortcut is simply not expanded.
  }
  return std::nullopt;
}

std::vector<ChangeProposal> proposeExpansions(const std::vector<CommandStore::Ref>& commands,
                                              ShortcutReader& reader) {
  std::vector<ChangeProposal> proposals;
  for (const CommandStore::Ref& command : commands) {
    if (auto proposal = proposeExpansion(command, reader))
      proposals.push_back(std::move(*proposal));
  }
  return proposals;
}

void applyProposal(CommandStore& store, const ChangeProposal& proposal) {
  const Command& old = *proposal.command;
  // The keyword stays, but the path, args and comment take part in the
  // history order as well: replace() moves the command's usages along.
  store.replace(proposal.command, old.keyword, proposal.path,
                proposal.args.empty() ? old.args : proposal.args,
                proposal.comment.empty() ? old.comment : proposal.comment);
}

std::array<std::u16string, ExpansionTable::kColumns> ExpansionTable::cells(
    std::size_t index) const {
  const ChangeProposal& p = proposals_.at(index);
  const Command& c = *p.command;
  return {c.keyword, c.path, c.args, c.comment, p.path, p.args, p.comment};
}

std::u16string ExpansionTable::beforeText(std::size_t index) const {
  const Command& c = *proposals_.at(index).command;
  return c.path + u"\r\n" + c.args;
}

std::u16string ExpansionTable::afterText(std::size_t index) const {
  const ChangeProposal& p = proposals_.at(index);
  return p.path + u"\r\n" + (p.args.empty() ? p.command->args : p.args);
}

int ExpansionTable::compare(int column, std::size_t a, std::size_t b) const {
  if (column < 0 || column >= kColumns) return 0;
  const auto left = cells(a);
  const auto right = cells(b);
  const std::u16string& x = left[static_cast<std::size_t>(column)];
  const std::u16string& y = right[static_cast<std::size_t>(column)];
  if (column == kKeyword) return tansy::compareNoCase(x, y);
  return x.compare(y);
}

bool ExpansionTable::sortDescending(int column) {
  if (column == lastSortedColumn_) {
    lastSortedColumn_ = -1;
    return true;
  }
  lastSortedColumn_ = column;
  return false;
}

void ExpansionTable::apply(CommandStore& store, const std::vector<std::size_t>& indices) const {
  for (std::size_t index : indices) applyProposal(store, proposals_.at(index));
}
