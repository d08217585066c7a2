#include "launcher/core/periphery/command_proposal.h"

#include <algorithm>

#include "utility/text/char_class.h"

namespace {

bool endsWithExe(std::u16string_view name) {
  constexpr std::u16string_view kExe = u".exe";
  if (name.size() < kExe.size()) return false;
  const std::u16string_view tail = name.substr(name.size() - kExe.size());
  return tansy::toLowerCopy(tail) == kExe;
}

bool isProgram(std::u16string_view path, std::u16string_view name) {
  return name.size() >= 5 && !isUrlPath(path) && endsWithExe(name);
}

}  // namespace

std::u16string proposedName(std::u16string_view path) {
  std::u16string text(path);
  std::replace(text.begin(), text.end(), u'\\', u'/');
  if (!text.empty() && text.back() == u'/') text.pop_back();
  const std::size_t slash = text.rfind(u'/');
  return slash == std::u16string::npos ? text : text.substr(slash + 1);
}

bool isUrlPath(std::u16string_view path) {
  const std::size_t slash = path.find(u'/');
  return slash != std::u16string_view::npos && slash > 0 && path[slash - 1] == u':' &&
         slash + 1 < path.size() && path[slash + 1] == u'/';
}

std::u16string programBaseName(std::u16string_view name) {
  std::u16string base(name.substr(0, name.find(u'.')));
  while (!base.empty() && tansy::isDigitUnit(base.back())) base.pop_back();
  return base;
}

bool occursInOrder(std::u16string_view needle, std::u16string_view text) {
  if (needle.empty()) return false;
  std::size_t matched = 0;
  for (const char16_t unit : text) {
    if (unit == needle[matched] && ++matched == needle.size()) return true;
  }
  return false;
}

CommandProposal proposeCommand(const std::u16string& path, const VersionReader& readVersion) {
  CommandProposal proposal;
  const std::u16string name = proposedName(path);
  proposal.command.keyword = name;
  proposal.command.path = path;
  proposal.keywordChoices.push_back(name);
  if (!isProgram(path, name) || !readVersion) return proposal;

  const std::u16string base = programBaseName(name);
  const std::optional<std::vector<VersionStrings>> translations = readVersion(path);
  if (!translations) return proposal;
  for (const VersionStrings& strings : *translations) {
    if (!strings.fileDescription.empty()) {
      proposal.keywordChoices.push_back(strings.fileDescription);
      // The last description that holds the base name wins.
      if (occursInOrder(base, strings.fileDescription)) {
        proposal.keywordSelection = static_cast<int>(proposal.keywordChoices.size()) - 1;
        proposal.command.keyword = strings.fileDescription;
      }
    }
    if (!strings.comments.empty()) proposal.commentChoices.push_back(strings.comments);
  }
  if (!proposal.commentChoices.empty()) {
    proposal.commentSelection = 0;
    proposal.command.comment = proposal.commentChoices.front();
  }
  return proposal;
}
