// A backend that does nothing and answers with defaults, for window tests
// that care about a few members only: they derive from it and override
// those.
#ifndef TESTS_LAUNCHER_NULL_BACKEND_H
#define TESTS_LAUNCHER_NULL_BACKEND_H

#include <string>
#include <vector>

#include "launcher/core/settings/apply_rules.h"
#include "launcher/launcher_backend.h"

struct NullBackend : LauncherBackend {
  AppSetting settings;

  NullBackend() { rebuildActiveKeyTable(settings); }

  void load(LauncherView&, const SettingRect& defaultPosition) override {
    settings.windowPosition = defaultPosition;
  }
  void start(LauncherView&) override {}
  const AppSetting& setting() const override { return settings; }
  void storeWindowPosition(const SettingRect& rect) override { settings.windowPosition = rect; }
  std::vector<ResultRow> search(const std::u16string&) override { return {}; }
  std::u16string commandPath(std::uint32_t) const override { return {}; }
  void runCommand(LauncherView&, std::uint32_t, bool, const std::u16string&) override {}
  void runPath(LauncherView&, const std::u16string&) override {}
  void forgetUsage(LauncherView&, std::uint32_t, const std::u16string&) override {}
  void openFolder(LauncherView&, const std::u16string&, const std::u16string&) override {}
  void startKeywordManager(LauncherView&) override {}
  bool redirectToggle() override { return false; }
  void showSettings(LauncherView&) override {}
  void addCommand(LauncherView&, const std::u16string&) override {}
  void windowShown(LauncherView&) override {}
  void autosaveTick(LauncherView&) override {}
  void trayNotification(LauncherView&, std::uint32_t) override {}
  void taskbarCreated(LauncherView&) override {}
  void environmentChanged() override {}
  void mergePendingHistory() override {}
  void stop(LauncherView&) override {}
  void save(bool) override {}
};

#endif
