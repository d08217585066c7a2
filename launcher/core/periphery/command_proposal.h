// What the add-command dialog proposes for a path: the keyword, the four
// fields and the suggestion lists of its two combo boxes. The program's
// version resource reaches it as plain data through a reader, so that the
// rules run without Windows.
#ifndef RUVO_LAUNCHER_CORE_PERIPHERY_COMMAND_PROPOSAL_H
#define RUVO_LAUNCHER_CORE_PERIPHERY_COMMAND_PROPOSAL_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_db/command.h"

// The two strings of one translation of a version resource; empty when the
// translation has none.
struct VersionStrings {
  std::u16string fileDescription;
  std::u16string comments;
};

// Reads the version resource of the file at a path: one entry per
// translation, in the table's order; nullopt when the resource or its
// translation table cannot be read.
using VersionReader =
    std::function<std::optional<std::vector<VersionStrings>>(const std::u16string& path)>;

struct CommandProposal {
  // The four fields as the dialog opens with them.
  Command command;
  // The keyword combo box's list: the name first, then every non-empty
  // description.
  std::vector<std::u16string> keywordChoices;
  // The list entry shown in the keyword field (the last description that
  // holds the base name), or -1 when the field shows the name unselected.
  int keywordSelection = -1;
  // Every non-empty comment; the first is selected when there is one.
  std::vector<std::u16string> commentChoices;
  int commentSelection = -1;
};

// The proposal for path. readVersion is called only for a program: a name
// of at least five characters ending in ".exe" (any case) whose path is not
// a URL.
CommandProposal proposeCommand(const std::u16string& path, const VersionReader& readVersion);

// The last part of the path, "\" read as "/", one trailing "/" ignored.
std::u16string proposedName(std::u16string_view path);
// The first "/" directly follows a ":" and is directly followed by another
// "/" ("http://", "file:///").
bool isUrlPath(std::u16string_view path);
// The name up to its first ".", without the decimal digits at its end:
// "winword.exe" gives "winword", "app32.exe" gives "app".
std::u16string programBaseName(std::u16string_view name);
// needle's units occur in text in order (not necessarily together),
// compared exactly; an empty needle never occurs.
bool occursInOrder(std::u16string_view needle, std::u16string_view text);

#endif
