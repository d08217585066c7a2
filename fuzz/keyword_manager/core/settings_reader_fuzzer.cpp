// The keyword manager's settings reader on arbitrary bytes. What it read
// before an error is what the window then uses and writes back at its close,
// so that record must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "keyword_manager/core/manager_settings_file.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

namespace {

bool sameItems(const FileHistory& a, const FileHistory& b) {
  if (a.items.size() != b.items.size()) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    if (a.items[i].path != b.items[i].path || a.items[i].type_version != b.items[i].type_version ||
        a.items[i].type_name != b.items[i].type_name) {
      return false;
    }
  }
  return a.maxHistoryCount == b.maxHistoryCount && a.maxMenuCount == b.maxMenuCount;
}

bool sameForm(const MainFormInfo& a, const MainFormInfo& b) {
  return a.width == b.width && a.height == b.height && a.keywordColumn == b.keywordColumn &&
         a.pathColumn == b.pathColumn && a.argsColumn == b.argsColumn &&
         a.commentColumn == b.commentColumn && a.showToolBar == b.showToolBar &&
         a.showStatusBar == b.showStatusBar;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ManagerSettings settings;
  tansy::MemoryInputStream bytes(std::string_view(reinterpret_cast<const char*>(data), size),
                                 false);
  try {
    readManagerSettings(bytes, settings);
  } catch (const tansy::Exception&) {
    // Reported to the user; the form info goes back to its defaults.
    settings.form = MainFormInfo{};
  }
  ManagerSettings again;
  tansy::MemoryInputStream written(managerSettingsBytes(settings));
  readManagerSettings(written, again);
  if (!sameItems(settings.history, again.history) || !sameForm(settings.form, again.form))
    std::abort();
  return 0;
}
