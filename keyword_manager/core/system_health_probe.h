// The health check's probe over the real system: the drives' power as the
// row icons read it, the file system's probe, the web servers, and the
// shortcut reader it is given.
#ifndef RUVO_KEYWORD_MANAGER_CORE_SYSTEM_HEALTH_PROBE_H
#define RUVO_KEYWORD_MANAGER_CORE_SYSTEM_HEALTH_PROBE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "keyword_manager/core/health_check.h"
#include "keyword_manager/core/shortcut_expansion.h"

class SystemHealthProbe : public HealthProbe {
 public:
  // How long a web server may take for each step of its answer.
  static constexpr std::uint32_t kWebTimeoutMs = 5000;

  explicit SystemHealthProbe(std::unique_ptr<ShortcutReader> shortcuts)
      : shortcuts_(std::move(shortcuts)) {}

  std::optional<bool> drivePowered(char16_t letter) override;
  EntryAnswer probeEntry(const std::u16string& path) override;
  ShortcutReader& shortcuts() override { return *shortcuts_; }
  tansy::WebStatus askWeb(const std::u16string& url) override;

  // The state an error code of the file system's probe means.
  static EntryAnswer answerForError(std::uint32_t code);

 private:
  std::unique_ptr<ShortcutReader> shortcuts_;
};

#endif
