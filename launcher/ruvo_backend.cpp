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
      owner, request.verb.empty() ? nullptr : winui::wide(request.verb),
      winui::wide(request.target),
      request.parameters.empty() ? nullptr : winui::wide(request.parameters),
      request.workingFolder.empty() ? nullptr : winui::wide(request.workingFolder), SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

std::u16string launcherFolder() {
  return tansy::directoryPart(tansy::normalizePath(tansy::executablePath()));
}

}  // namespace

RuvoBackend::RuvoBackend(BackendServices services)
    : services_(std::move(services)), controller_(*this, services_.makeEntry, createPrivateFolder) {
  if (!services_.messageBox) services_.messageBox = systemMessageBox;
  if (!services_.openWithShell) services_.openWithShell = shellExecute;
  if (!services_.readVersion) services_.readVersion = systemVersionReader();
}

RuvoBackend::~RuvoBackend() = default;

int RuvoBackend::showMessage(HWND owner, const std::u16string& text, UINT flags) {
  return services_.messageBox(owner, text, std::u16string(error_text::kCaption), flags);
}

void RuvoBackend::showError(const std::u16string& text) { showMessage(window(), text, MB_OK); }

void RuvoBackend::showErrorWithoutWindow(const std::u16string& text) {
  showMessage(nullptr, text, MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
}

bool RuvoBackend::openWithShell(const ShellRequest& request) {
  return services_.openWithShell(window(), request);
}

void RuvoBackend::setAutosaveTimer(std::uint32_t periodMs) {
  if (periodMs != 0) {
    SetTimer(window(), LauncherView::kAutosaveTimer, periodMs, nullptr);
  } else {
    KillTimer(window(), LauncherView::kAutosaveTimer);
  }
}

void RuvoBackend::startKeywordManager(const std::u16string& program,
                                      const std::u16string& database) {
  handOff_->start(program, database);
}

void RuvoBackend::bringKeywordManagerToFront() { handOff_->bringToFront(); }
void RuvoBackend::updateResults() { view_->updateResults(); }
void RuvoBackend::hideForKeywordManager() { view_->hideForKeywordManager(); }
void RuvoBackend::showAfterKeywordManager() { view_->showAfterKeywordManager(); }
void RuvoBackend::bringToFront() { view_->bringToFront(); }
bool RuvoBackend::windowGone() const {
  return view_ == nullptr || view_->windowHandle() == nullptr;
}

void RuvoBackend::load(LauncherView& view, const SettingRect& defaultPosition) {
  view_ = &view;
  handOff_ = std::make_unique<KeywordManagerHandOff>(view.loop(),
                                                     [this] { controller_.keywordManagerEnded(); });
  try {
    environment_ = tansy::recordEnvironmentNames();
  } catch (...) {}
  std::u16string folder = services_.userFolder;
  std::u16string folderError;
  if (folder.empty()) {
    try {
      folder = tansy::userDataFolder();
    } catch (...) {
      folderError = tansy::currentExceptionMessage();
      folder.clear();
    }
  }
  controller_.load(folder, folderError, defaultPosition);
}

void RuvoBackend::start(LauncherView& view) {
  apply(view);
  registerHotkey(view);
}

void RuvoBackend::registerHotkey(LauncherView& view) {
  if (!services_.useHotkey) return;
  const std::u16string retry = winui::loadString(view.instance(), IDS_HOTKEY_RETRY);
  hotkeyRegistered_ = registerHotkeyWithRetry(view.windowHandle(), controller_.setting(), retry,
                                              [this](HWND owner, const std::u16string& text) {
                                                return services_.messageBox(
                                                    owner, text, std::u16string(), MB_RETRYCANCEL);
                                              });
}

void RuvoBackend::apply(LauncherView& view) {
  AppSetting& setting = controller_.setting();
  rebuildActiveKeyTable(setting);
  if (services_.useTrayIcon) {
    tray_.show(view.windowHandle(), LauncherView::kTrayMessage, trayIconWanted(setting));
  }
  controller_.applyAutosave(autosaveTimerWanted(setting));
}

void RuvoBackend::storeWindowPosition(const SettingRect& rect) {
  controller_.setting().windowPosition = rect;
}

std::vector<ResultRow> RuvoBackend::search(const std::u16string& text) {
  return controller_.search(text);
}

std::u16string RuvoBackend::commandPath(std::uint32_t item) const {
  return controller_.commandPath(item);
}

void RuvoBackend::runCommand(LauncherView&, std::uint32_t item, bool withHistory,
                             const std::u16string& typedText) {
  controller_.runCommand(item, withHistory, typedText);
}

void RuvoBackend::forgetUsage(LauncherView&, std::uint32_t item, const std::u16string& typedText) {
  controller_.forgetUsage(item, typedText);
}

void RuvoBackend::runPath(LauncherView&, const std::u16string& path) { controller_.runPath(path); }

void RuvoBackend::openFolder(LauncherView&, const std::u16string& target,
                             const std::u16string& verb) {
  controller_.openFolder(target, verb);
}

void RuvoBackend::startKeywordManager(LauncherView&) {
  controller_.startKeywordManager(
      services_.programFolder.empty() ? launcherFolder() : services_.programFolder,
      KeywordManagerHandOff::kProgramName);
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
    hotkeyRegistered_ =
        RegisterHotKey(owner, kHotkeyId, hotkeyModifiers(stroke), stroke.keyCode) != FALSE;
    return hotkeyRegistered_;
  };
  actions.registerHotkeyWithRetry = [this, &view] { registerHotkey(view); };
  actions.askRetry = [this](HWND box, const std::u16string& text) {
    return services_.messageBox(box, text, std::u16string(), MB_RETRYCANCEL);
  };
  openSettingsSheet(view.instance(), owner, controller_.setting(), actions);
}

// The add-command dialog's way into the database.
class RuvoBackend::CommandAdder : public AddCommandSink {
 public:
  explicit CommandAdder(LauncherController& controller) : controller_(controller) {}
  void addCommand(const Command& command) override { controller_.addCommand(command); }
  void saveAfterAdd() override { controller_.saveAfterAdd(); }

 private:
  LauncherController& controller_;
};

void RuvoBackend::addCommand(LauncherView& view, const std::u16string& path) {
  if (!controller_.readPendingDatabase()) return;
  CommandAdder adder(controller_);
  addCommandForPath(view.instance(), view.windowHandle(), path, adder, services_.readVersion);
}

void RuvoBackend::windowShown(LauncherView&) { controller_.windowShown(); }

void RuvoBackend::autosaveTick(LauncherView&) { controller_.autosaveTick(); }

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
    tray_.show(view.windowHandle(), LauncherView::kTrayMessage,
               trayIconWanted(controller_.setting()));
  }
}

void RuvoBackend::environmentChanged() {
  try {
    tansy::refreshEnvironment(environment_);
  } catch (...) {
    // The programs started later keep the environment they would have had.
  }
}

void RuvoBackend::mergePendingHistory() { controller_.mergePendingHistory(); }

void RuvoBackend::stop(LauncherView& view) {
  tray_.show(view.windowHandle(), LauncherView::kTrayMessage, false);
  controller_.applyAutosave(false);
  if (hotkeyRegistered_) unregisterHotkey(view.windowHandle());
  hotkeyRegistered_ = false;
}

void RuvoBackend::save(bool sessionEnding) {
  view_ = nullptr;
  controller_.save(sessionEnding);
}
