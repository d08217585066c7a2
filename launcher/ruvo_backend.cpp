#include "launcher/ruvo_backend.h"

#include <shellapi.h>

#include <utility>

#include "command_db/database_file_reader.h"
#include "launcher/core/error_text.h"
#include "launcher/periphery/add_command_dialog.h"
#include "launcher/hotkey.h"
#include "launcher/private_folder.h"
#include "launcher/resources/resource.h"
#include "launcher/periphery/settings_sheet.h"
#include "launcher/core/settings/apply_rules.h"
#include "launcher/core/settings/settings_path.h"
#include "utility/exception.h"
#include "utility/file/file_entry.h"
#include "utility/file/path.h"
#include "utility/system/executable_path.h"
#include "utility/system/user_data_folder.h"
#include "winui/text.h"

namespace {

int systemMessageBox(HWND owner, const std::u16string& text, const std::u16string& caption,
                     UINT flags) {
  return MessageBoxW(owner, winui::wide(text), winui::wide(caption), flags);
}

bool shellExecute(HWND owner, const ShellRequest& request) {
  const HINSTANCE result = ShellExecuteW(
      owner, request.verb.empty() ? nullptr : winui::wide(request.verb), winui::wide(request.target),
      request.parameters.empty() ? nullptr : winui::wide(request.parameters),
      request.workingFolder.empty() ? nullptr : winui::wide(request.workingFolder), SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

std::u16string launcherFolder() {
  return tansy::directoryPart(tansy::normalizePath(tansy::executablePath()));
}

// A probe that fails for any reason (an empty card-reader drive answers
// error 21) means "not a folder" here.
bool isFolder(const std::u16string& path) {
  try {
    return !path.empty() && tansy::PathEntry(path).isDirectory();
  } catch (...) {
    return false;
  }
}

}  // namespace

RuvoBackend::RuvoBackend(BackendServices services) : services_(std::move(services)) {
  if (!services_.messageBox) services_.messageBox = systemMessageBox;
  if (!services_.openWithShell) services_.openWithShell = shellExecute;
  if (!services_.readVersion) services_.readVersion = systemVersionReader();
  store_ = std::make_unique<DatabaseLifecycle>(std::u16string());
}

RuvoBackend::~RuvoBackend() = default;

int RuvoBackend::showMessage(HWND owner, const std::u16string& text, UINT flags) {
  return services_.messageBox(owner, text, std::u16string(error_text::kCaption), flags);
}

void RuvoBackend::showError(HWND owner, std::u16string_view firstLine) {
  showMessage(owner, std::u16string(firstLine) + tansy::currentExceptionMessage(), MB_OK);
}


void RuvoBackend::load(LauncherView& view, const SettingRect& defaultPosition) {
  view_ = &view;
  setting_.windowPosition = defaultPosition;
  handOff_ = std::make_unique<KeywordManagerHandOff>(view.loop(), [this] { keywordManagerEnded(); });
  try {
    environment_ = tansy::recordEnvironmentNames();
  } catch (...) {
  }

  std::u16string folder = services_.userFolder;
  if (folder.empty()) {
    try {
      folder = tansy::userDataFolder();
    } catch (...) {
      // Without a user name there is no file to read or write: one box, then
      // the defaults and an empty database, and nothing is saved.
      userFolderError_ = tansy::currentExceptionMessage();
      showMessage(view.windowHandle(),
                  std::u16string(error_text::kSettingsLoad) + userFolderError_, MB_OK);
      folder.clear();
    }
  }
  store_ = std::make_unique<DatabaseLifecycle>(folder, services_.makeEntry, createPrivateFolder);
  if (store_->hasFolder()) {
    settingsFile_ = std::make_unique<SettingsFile>(tansy::joinPath(folder, kSettingsFileName));
  }
  loadSettings(view.windowHandle());
  loadDatabase(view.windowHandle());
}

void RuvoBackend::loadSettings(HWND owner) {
  if (!settingsFile_) return;
  try {
    settingsFile_->load(setting_);
  } catch (...) {
    showError(owner, error_text::kSettingsLoad);
  }
}

void RuvoBackend::loadDatabase(HWND owner) {
  try {
    store_->load(db_);
    keywordSearch_.prepare(db_);
  } catch (...) {
    showError(owner, error_text::kDatabaseLoad);
  }
}

bool RuvoBackend::saveDatabase(HWND owner, SaveOccasion occasion) {
  try {
    return store_->save(db_, occasion);
  } catch (...) {
    showError(owner, error_text::kDatabaseSave);
    return false;
  }
}

void RuvoBackend::start(LauncherView& view) {
  apply(view);
  registerHotkey(view);
}

void RuvoBackend::registerHotkey(LauncherView& view) {
  if (!services_.useHotkey) return;
  const std::u16string retry = winui::loadString(view.instance(), IDS_HOTKEY_RETRY);
  hotkeyRegistered_ = registerHotkeyWithRetry(
      view.windowHandle(), setting_, retry, [this](HWND owner, const std::u16string& text) {
        return services_.messageBox(owner, text, std::u16string(), MB_RETRYCANCEL);
      });
}

void RuvoBackend::apply(LauncherView& view) {
  rebuildActiveKeyTable(setting_);
  if (services_.useTrayIcon) {
    tray_.show(view.windowHandle(), LauncherView::kTrayMessage, trayIconWanted(setting_));
  }
  setAutosaveTimer(view.windowHandle(), autosaveTimerWanted(setting_));
}

void RuvoBackend::setAutosaveTimer(HWND window, bool wanted) {
  if (wanted) {
    const std::uint32_t period = autosave_.start(setting_.autoSave_Time);
    if (period != 0) SetTimer(window, LauncherView::kAutosaveTimer, period, nullptr);
  } else if (autosave_.stop()) {
    KillTimer(window, LauncherView::kAutosaveTimer);
  }
}

void RuvoBackend::storeWindowPosition(const SettingRect& rect) {
  setting_.windowPosition = rect;
}

std::vector<ResultRow> RuvoBackend::search(const std::u16string& text) {
  const std::vector<std::uint32_t>& found =
      keywordSearch_.search(db_, text, listSizeFor(setting_.maxResult));
  std::vector<ResultRow> rows;
  rows.reserve(found.size());
  for (const std::uint32_t x : found) {
    ResultRow row;
    row.item = x;
    row.rankedByHistory = rows.size() < keywordSearch_.rankedByHistory();
    row.text = std::u16string(db_.keyword(x));
    // The row icons give a URL the icon of its kind (web page, mail)
    // without asking the disk about it.
    row.iconPath = std::u16string(db_.path(x));
    row.comment = std::u16string(db_.comment(x));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::u16string RuvoBackend::commandPath(std::uint32_t item) const {
  if (item >= db_.commandCount()) return {};
  return std::u16string(db_.path(item));
}

void RuvoBackend::runCommand(LauncherView& view, std::uint32_t item, bool withHistory,
                             const std::u16string& typedText) {
  if (item >= db_.commandCount()) return;
  const ShellRequest request = runRequestFor(db_.path(item), db_.args(item));
  if (!services_.openWithShell(view.windowHandle(), request)) return;
  if (!withHistory) return;
  db_.recordUsage(typedText, item);
  if (setting_.autoSave_Enable_ExecuteCommand) {
    saveDatabase(view.windowHandle(), SaveOccasion::afterRun);
  }
}

void RuvoBackend::forgetUsage(LauncherView& view, std::uint32_t item,
                              const std::u16string& typedText) {
  if (item >= db_.commandCount()) return;
  if (db_.forgetUsages(typedText, item) && setting_.autoSave_Enable_ExecuteCommand) {
    saveDatabase(view.windowHandle(), SaveOccasion::afterRun);
  }
  view.updateResults();
}

void RuvoBackend::runPath(LauncherView& view, const std::u16string& path) {
  services_.openWithShell(view.windowHandle(), runRequestFor(path, u""));
}

void RuvoBackend::openFolder(LauncherView& view, const std::u16string& target,
                             const std::u16string& verb) {
  services_.openWithShell(view.windowHandle(), folderRequestFor(target, verb, isFolder));
}

void RuvoBackend::startKeywordManager(LauncherView& view) {
  // One keyword manager at a time: asking again brings it forward.
  if (handOff_->running()) {
    handOff_->bringToFront();
    return;
  }
  HWND owner = view.windowHandle();
  if (!store_->hasFolder()) {
    showMessage(owner, std::u16string(error_text::kKeywordManagerStart) + userFolderError_, MB_OK);
    return;
  }
  saveDatabase(owner, SaveOccasion::handOff);
  try {
    store_->backUp();
  } catch (...) {
    showError(owner, error_text::kDatabaseSave);
  }
  const std::u16string folder =
      services_.programFolder.empty() ? launcherFolder() : services_.programFolder;
  try {
    handOff_->start(tansy::joinPath(folder, KeywordManagerHandOff::kProgramName),
                    store_->databasePath());
  } catch (...) {
    // The window stays as it is, usable.
    showError(owner, error_text::kKeywordManagerStart);
    return;
  }
  store_->setKeywordManagerRunning(true);
  view.hideForKeywordManager();
}

void RuvoBackend::keywordManagerEnded() {
  store_->setKeywordManagerRunning(false);
  if (view_ == nullptr || view_->windowHandle() == nullptr) return;
  view_->showAfterKeywordManager();
  loadDatabase(view_->windowHandle());
  view_->updateResults();
  view_->bringToFront();
}

bool RuvoBackend::redirectToggle() {
  if (!keywordManagerRunning()) return false;
  handOff_->bringToFront();
  return true;
}

void RuvoBackend::showSettings(LauncherView& view) {
  HWND owner = view.windowHandle();
  SettingsSheetActions actions;
  actions.applySettings = [this, &view] {
    apply(view);
    view.settingsApplied();
  };
  actions.updateResults = [&view] { view.updateResults(); };
  actions.unregisterHotkey = [this, owner] {
    if (hotkeyRegistered_) unregisterHotkey(owner);
    hotkeyRegistered_ = false;
  };
  actions.registerHotkey = [this, owner](const KeyStroke& stroke) {
    if (!services_.useHotkey) return true;
    hotkeyRegistered_ = RegisterHotKey(owner, kHotkeyId, hotkeyModifiers(stroke), stroke.keyCode) != FALSE;
    return hotkeyRegistered_;
  };
  actions.registerHotkeyWithRetry = [this, &view] { registerHotkey(view); };
  actions.askRetry = [this](HWND box, const std::u16string& text) {
    return services_.messageBox(box, text, std::u16string(), MB_RETRYCANCEL);
  };
  openSettingsSheet(view.instance(), owner, setting_, actions);
}

// The add-command dialog's way into the database: the command is added,
// the file saved at once (whatever the autosave settings say), and the rows
// filled anew, since the new command moves the indices of those after it.
class RuvoBackend::CommandAdder : public AddCommandSink {
 public:
  CommandAdder(RuvoBackend& backend, LauncherView& view) : backend_(backend), view_(view) {}
  void addCommand(const Command& command) override { backend_.db_.addCommand(command); }
  void saveAfterAdd() override {
    backend_.saveDatabase(view_.windowHandle(), SaveOccasion::userChange);
    view_.updateResults();
  }

 private:
  RuvoBackend& backend_;
  LauncherView& view_;
};

void RuvoBackend::addCommand(LauncherView& view, const std::u16string& path) {
  HWND owner = view.windowHandle();
  // A database another program held at start must be read before a new
  // command goes into it: saving the empty memory would lose every other
  // command.
  if (store_->loadPending()) {
    try {
      store_->retryPendingLoad(db_);
      keywordSearch_.prepare(db_);
    } catch (...) {
      showError(owner, error_text::kDatabaseLoad);
      return;
    }
    view.updateResults();
  }
  CommandAdder adder(*this, view);
  addCommandForPath(view.instance(), owner, path, adder, services_.readVersion);
}

void RuvoBackend::windowShown(LauncherView& view) {
  // A database another program held at start is loaded as soon as the
  // user comes back, before anything could save over it.
  if (!store_->loadPending()) return;
  try {
    store_->retryPendingLoad(db_);
    keywordSearch_.prepare(db_);
  } catch (...) {
    // Still held: tried again quietly at the next show. A new kind of
    // failure is the user's to hear of.
    if (!store_->loadPending()) showError(view.windowHandle(), error_text::kDatabaseLoad);
    return;
  }
  view.updateResults();
}

void RuvoBackend::autosaveTick(LauncherView& view) {
  if (autosave_.tick()) saveDatabase(view.windowHandle(), SaveOccasion::timer);
}

void RuvoBackend::trayNotification(LauncherView& view, std::uint32_t mouseMessage) {
  switch (mouseMessage) {
    case WM_LBUTTONUP:
      if (!redirectToggle()) view.toggle();
      break;
    case WM_RBUTTONUP:
      TrayIcon::popUpMenu(view.windowHandle(), view.instance(), IDR_TRAY_MENU);
      break;
    default:
      break;
  }
}

void RuvoBackend::taskbarCreated(LauncherView& view) {
  tray_.forget();
  if (services_.useTrayIcon) {
    tray_.show(view.windowHandle(), LauncherView::kTrayMessage, trayIconWanted(setting_));
  }
}

void RuvoBackend::environmentChanged() {
  try {
    tansy::refreshEnvironment(environment_);
  } catch (...) {
    // The programs started later keep the environment they would have had.
  }
}

void RuvoBackend::mergePendingHistory() { db_.mergePendingHistory(); }

void RuvoBackend::stop(LauncherView& view) {
  tray_.show(view.windowHandle(), LauncherView::kTrayMessage, false);
  setAutosaveTimer(view.windowHandle(), false);
  if (hotkeyRegistered_) unregisterHotkey(view.windowHandle());
  hotkeyRegistered_ = false;
}

void RuvoBackend::save(bool sessionEnding) {
  view_ = nullptr;
  // The window is gone: errors go to a topmost box of their own, and during
  // a log-off to nobody (the old files are still whole).
  const auto report = [&](std::u16string_view firstLine) {
    if (sessionEnding) return;
    showMessage(nullptr, std::u16string(firstLine) + tansy::currentExceptionMessage(),
                MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
  };
  try {
    store_->save(db_, SaveOccasion::shutdown);
  } catch (...) {
    report(error_text::kDatabaseSave);
  }
  if (!settingsFile_) return;
  try {
    settingsFile_->save(setting_);
  } catch (...) {
    report(error_text::kSettingsSave);
  }
}
