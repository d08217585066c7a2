// One row of the launcher's result list, as the search hands it to the
// window.
#ifndef RUVO_LAUNCHER_CORE_RESULT_ROW_H
#define RUVO_LAUNCHER_CORE_RESULT_ROW_H

#include <cstdint>
#include <string>

struct ResultRow {
  std::uint32_t item = 0;   // the row's item data: the command index
  std::u16string text;      // the keyword shown
  std::u16string iconPath;  // whose shell icon the row shows ("/" or "\")
  std::u16string comment;   // the tooltip; empty for none
  // The usage history put the row here (the text was run before with it):
  // Shift+Delete can make the launcher forget that.
  bool rankedByHistory = false;
};

#endif
