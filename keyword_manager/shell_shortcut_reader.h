// The shortcut files as the shell reads them: ".lnk" files through one
// shell link object, ".url" files as the INI text they are.
#ifndef RUVO_KEYWORD_MANAGER_SHELL_SHORTCUT_READER_H
#define RUVO_KEYWORD_MANAGER_SHELL_SHORTCUT_READER_H

#include <string>

#include "keyword_manager/core/shortcut_expansion.h"
#include "utility/shell/shell_link.h"

class ShellShortcutReader : public ShortcutReader {
 public:
  // Creates the shell link object; throws tansy::WinApiError when COM
  // cannot make one.
  ShellShortcutReader() = default;

  // A text that fills its buffer marks the shortcut incomplete.
  ShortcutLink readLink(const std::u16string& path) override;
  std::u16string readUrl(const std::u16string& path) override;

 private:
  tansy::ShellLink link_;
};

#endif
