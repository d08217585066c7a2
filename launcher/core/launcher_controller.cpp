#include "launcher/core/launcher_controller.h"

#include <utility>

#include "launcher/core/error_text.h"
#include "launcher/core/settings/apply_rules.h"
#include "launcher/core/settings/settings_path.h"
#include "utility/exception.h"
#include "utility/file/file_entry.h"
#include "utility/file/path.h"

LauncherController::LauncherController(LauncherSystem& system,
                                       DatabaseLifecycle::EntryMaker makeEntry,
                                       DatabaseLifecycle::FolderMaker makeFolder)
    : system_(system),
      makeEntry_(std::move(makeEntry)),
      makeFolder_(std::move(makeFolder)),
      store_(std::make_unique<DatabaseLifecycle>(std::u16string())) {}

void LauncherController::showError(std::u16string_view firstLine) {
  system_.showError(std::u16string(firstLine) + tansy::currentExceptionMessage());
}

void LauncherController::load(const std::u16string& userFolder, const std::u16string& folderError,
                              const SettingRect& defaultPosition) {
  setting_.windowPosition = defaultPosition;
  if (userFolder.empty()) {
    userFolderError_ = folderError;
    system_.showError(std::u16string(error_text::kSettingsLoad) + userFolderError_);
  }
  store_ = std::make_unique<DatabaseLifecycle>(userFolder, makeEntry_, makeFolder_);
  if (store_->hasFolder()) {
    settingsFile_ = std::make_unique<SettingsFile>(tansy::joinPath(userFolder, kSettingsFileName));
  }
  loadSettings();
  loadDatabase();
}

void LauncherController::loadSettings() {
  if (!settingsFile_) return;
  try {
    settingsFile_->load(setting_);
  } catch (...) {
    showError(error_text::kSettingsLoad);
  }
}

void LauncherController::loadDatabase() {
  try {
    store_->load(db_);
    keywordSearch_.prepare(db_);
  } catch (...) {
    showError(error_text::kDatabaseLoad);
  }
}

bool LauncherController::saveDatabase(SaveOccasion occasion) {
  try {
    return store_->save(db_, occasion);
  } catch (...) {
    showError(error_text::kDatabaseSave);
    return false;
  }
}

std::vector<ResultRow> LauncherController::search(const std::u16string& text) {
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

std::u16string LauncherController::commandPath(std::uint32_t item) const {
  if (item >= db_.commandCount()) return {};
  return std::u16string(db_.path(item));
}

void LauncherController::runCommand(std::uint32_t item, bool withHistory,
                                    const std::u16string& typedText) {
  if (item >= db_.commandCount()) return;
  if (!system_.openWithShell(runRequestFor(db_.path(item), db_.args(item)))) return;
  if (!withHistory) return;
  db_.recordUsage(typedText, item);
  if (setting_.autoSave_Enable_ExecuteCommand) saveDatabase(SaveOccasion::afterRun);
}

void LauncherController::forgetUsage(std::uint32_t item, const std::u16string& typedText) {
  if (item >= db_.commandCount()) return;
  if (db_.forgetUsages(typedText, item) && setting_.autoSave_Enable_ExecuteCommand) {
    saveDatabase(SaveOccasion::afterRun);
  }
  system_.updateResults();
}

void LauncherController::runPath(const std::u16string& path) {
  system_.openWithShell(runRequestFor(path, u""));
}

void LauncherController::openFolder(const std::u16string& target, const std::u16string& verb) {
  system_.openWithShell(folderRequestFor(target, verb, tansy::isFolderPath));
}

void LauncherController::startKeywordManager(const std::u16string& programFolder,
                                             std::u16string_view programName) {
  // One keyword manager at a time: asking again brings it forward.
  if (system_.keywordManagerRunning()) {
    system_.bringKeywordManagerToFront();
    return;
  }
  if (!store_->hasFolder()) {
    system_.showError(std::u16string(error_text::kKeywordManagerStart) + userFolderError_);
    return;
  }
  saveDatabase(SaveOccasion::handOff);
  try {
    store_->backUp();
  } catch (...) {
    showError(error_text::kDatabaseSave);
  }
  try {
    system_.startKeywordManager(tansy::joinPath(programFolder, programName),
                                store_->databasePath());
  } catch (...) {
    // The window stays as it is, usable.
    showError(error_text::kKeywordManagerStart);
    return;
  }
  store_->setKeywordManagerRunning(true);
  system_.hideForKeywordManager();
}

void LauncherController::keywordManagerEnded() {
  store_->setKeywordManagerRunning(false);
  if (system_.windowGone()) return;
  system_.showAfterKeywordManager();
  loadDatabase();
  system_.updateResults();
  system_.bringToFront();
}

void LauncherController::applyAutosave(bool wanted) {
  if (wanted) {
    const std::uint32_t period = autosave_.start(setting_.autoSave_Time);
    if (period != 0) system_.setAutosaveTimer(period);
  } else if (autosave_.stop()) {
    system_.setAutosaveTimer(0);
  }
}

void LauncherController::autosaveTick() {
  if (autosave_.tick()) saveDatabase(SaveOccasion::timer);
}

void LauncherController::windowShown() {
  if (!store_->loadPending()) return;
  try {
    store_->retryPendingLoad(db_);
    keywordSearch_.prepare(db_);
  } catch (...) {
    // Still held: tried again quietly at the next show. A new kind of
    // failure is the user's to hear of.
    if (!store_->loadPending()) showError(error_text::kDatabaseLoad);
    return;
  }
  system_.updateResults();
}

// Saving the empty memory of a database another program held at start
// would lose every other command.
bool LauncherController::readPendingDatabase() {
  if (!store_->loadPending()) return true;
  try {
    store_->retryPendingLoad(db_);
    keywordSearch_.prepare(db_);
  } catch (...) {
    showError(error_text::kDatabaseLoad);
    return false;
  }
  system_.updateResults();
  return true;
}

void LauncherController::addCommand(const Command& command) { db_.addCommand(command); }

void LauncherController::saveAfterAdd() {
  saveDatabase(SaveOccasion::userChange);
  system_.updateResults();
}

void LauncherController::save(bool sessionEnding) {
  // The window is gone: errors go to a box of their own, and during a
  // log-off to nobody (the old files are still whole).
  const auto report = [&](std::u16string_view firstLine) {
    if (sessionEnding) return;
    system_.showErrorWithoutWindow(std::u16string(firstLine) + tansy::currentExceptionMessage());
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
