#include "keyword_manager/shell_shortcut_reader.h"

#include "utility/shell/internet_shortcut.h"

namespace {

// The getters cut what does not fit and give no sign of it: a text as long
// as the buffer allows may be the beginning of a longer one.
bool fits(const std::u16string& text, int units) {
  return text.size() + 1 < static_cast<std::size_t>(units);
}

}  // namespace

ShortcutLink ShellShortcutReader::readLink(const std::u16string& path) {
  link_.load(path);
  ShortcutLink link;
  link.targetPath = link_.targetPath();
  link.arguments = link_.arguments();
  link.description = link_.description();
  link.workingDirectory = link_.workingDirectory();
  link.showCommand = link_.showCommand();
  link.complete = fits(link.targetPath, tansy::ShellLink::kPathUnits) &&
                  fits(link.workingDirectory, tansy::ShellLink::kPathUnits) &&
                  fits(link.arguments, tansy::ShellLink::kTextUnits) &&
                  fits(link.description, tansy::ShellLink::kTextUnits);
  return link;
}

std::u16string ShellShortcutReader::readUrl(const std::u16string& path) {
  return tansy::readInternetShortcutUrl(path);
}
