#include "keyword_manager/core/system_health_probe.h"

#include "utility/exception.h"
#include "utility/file/file_system_api.h"
#include "utility/last_error.h"
#include "utility/system/drive_power.h"

std::optional<bool> SystemHealthProbe::drivePowered(char16_t letter) {
  return tansy::drivePowered(letter);
}

EntryAnswer SystemHealthProbe::probeEntry(const std::u16string& path) {
  tansy::file_system::EntryInfo info;
  if (tansy::file_system::probe(path, info)) return EntryAnswer{};
  return answerForError(tansy::lastError());
}

EntryAnswer SystemHealthProbe::answerForError(std::uint32_t code) {
  using State = EntryAnswer::State;
  namespace error = tansy::error_code;
  if (tansy::isNotFoundCode(code)) return EntryAnswer{State::missing, code};
  switch (code) {
    case error::notReady:
    case error::invalidDrive:
      return EntryAnswer{State::driveNotReady, code};
    case error::badNetPath:
    case error::badNetName:
      return EntryAnswer{State::unreachable, code};
    // Something is there that will not be opened, not even without access
    // rights: it exists.
    case error::accessDenied:
    case error::sharingViolation:
      return EntryAnswer{State::present, code};
    default:
      return EntryAnswer{State::unknown, code};
  }
}

tansy::WebStatus SystemHealthProbe::askWeb(const std::u16string& url) {
  return tansy::askWebStatus(url, kWebTimeoutMs);
}
