// The window state the keyword manager keeps between runs: outer size,
// column widths and which bars are shown. The settings file stores it with
// the recent files; the window applies it at creation and collects it again
// when it closes.
#ifndef RUVO_KEYWORD_MANAGER_CORE_MAIN_FORM_INFO_H
#define RUVO_KEYWORD_MANAGER_CORE_MAIN_FORM_INFO_H

#include <cstdint>

#include "keyword_manager/core/file_history.h"

struct MainFormInfo {
  // The system's "default size" value (CW_USEDEFAULT): the system chooses.
  static constexpr std::int32_t kDefaultWidth = static_cast<std::int32_t>(0x80000000u);

  std::int32_t width = kDefaultWidth;
  std::int32_t height = 200;
  std::int32_t keywordColumn = 150;
  std::int32_t pathColumn = 150;
  std::int32_t argsColumn = 150;
  std::int32_t commentColumn = 150;
  bool showToolBar = true;
  bool showStatusBar = true;
};

// Everything the settings file holds for the keyword manager.
struct ManagerSettings {
  FileHistory history;
  MainFormInfo form;
};

// Where the settings come from and go to. The window reads them once before
// it is created and writes them once when it closes; the default keeps the
// defaults and writes nothing.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual void read(ManagerSettings& settings) {}
  virtual void write(const ManagerSettings& settings) {}
};

#endif
