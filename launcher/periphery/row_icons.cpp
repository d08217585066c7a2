#include "launcher/periphery/row_icons.h"

#include <shellapi.h>

#include "launcher/core/periphery/row_icon_plan.h"
#include "utility/system/drive_power.h"
#include "winui/text.h"

namespace {

void destroyAll(std::unordered_map<std::u16string, HICON>& icons) {
  for (const auto& entry : icons) {
    if (entry.second != nullptr) DestroyIcon(entry.second);
  }
  icons.clear();
}

// The file's own icon unless the plan says not to ask, else (or when the
// shell has none) the type's.
HICON lookUp(const RowIconPlan& plan, IconShell& shell) {
  if (plan.askFile) {
    if (HICON icon = shell.fileIcon(plan.filePath)) return icon;
  }
  return shell.typeIcon(plan.typeName);
}

}  // namespace

std::optional<bool> SystemDrivePowerProbe::drivePowered(char16_t letter) {
  return tansy::drivePowered(letter);
}

HICON SystemIconShell::fileIcon(const std::u16string& nativePath) {
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(winui::wide(nativePath), 0, &info, sizeof(info),
                      SHGFI_ICON | SHGFI_SMALLICON)) {
    return nullptr;
  }
  return info.hIcon;
}

HICON SystemIconShell::typeIcon(const std::u16string& name) {
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(winui::wide(name), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                      SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES)) {
    return nullptr;
  }
  return info.hIcon;
}

HICON iconForPath(const std::u16string& path, bool skipSleeping, DrivePowerCache& drives,
                  IconShell& shell, bool* standIn) {
  const RowIconPlan plan = planRowIcon(path, skipSleeping, drives);
  if (standIn != nullptr) *standIn = plan.standIn;
  return lookUp(plan, shell);
}

RowIconCache::RowIconCache()
    : ownShell_(std::make_unique<SystemIconShell>()),
      ownProbe_(std::make_unique<SystemDrivePowerProbe>()),
      shell_(*ownShell_),
      probe_(*ownProbe_) {}

RowIconCache::RowIconCache(IconShell& shell, DrivePowerProbe& probe)
    : shell_(shell), probe_(probe) {}

RowIconCache::~RowIconCache() { forget(); }

void RowIconCache::beginFill(bool skipSleeping) {
  skipSleeping_ = skipSleeping;
  drives_ = std::make_unique<DrivePowerCache>(probe_);
}

HICON RowIconCache::iconFor(const std::u16string& path) {
  const auto known = byPath_.find(path);
  if (known != byPath_.end()) return known->second;
  const auto typed = typeOfPath_.find(path);
  if (typed != typeOfPath_.end()) return byType_.at(typed->second);
  if (!drives_) beginFill(skipSleeping_);
  if (byPath_.size() + typeOfPath_.size() + byType_.size() >= kMaxKept) forget();

  const RowIconPlan plan = planRowIcon(path, skipSleeping_, *drives_);
  if (plan.askFile) {
    if (HICON icon = shell_.fileIcon(plan.filePath)) {
      byPath_.emplace(path, icon);
      return icon;
    }
  }
  // The icon of the type, which the shell finds by the extension alone: the
  // same for every name of that type, so asked once (a list of files that
  // are not there, or of a sleeping drive, asks the shell once per type).
  const std::u16string key = typeKey(plan.typeName);
  auto found = byType_.find(key);
  if (found == byType_.end()) found = byType_.emplace(key, shell_.typeIcon(plan.typeName)).first;
  // A stand-in is not kept for its path: the next fill asks about the file
  // again, and finds the drive awake or not. A file the shell had no icon
  // for keeps its type's.
  if (!plan.standIn) typeOfPath_.emplace(path, key);
  return found->second;
}

// The extension of the last name of path, lower-cased; empty without one.
std::u16string RowIconCache::typeKey(const std::u16string& name) {
  const std::size_t slash = name.find_last_of(u"/\\");
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
  std::u16string key = name.substr(dot + 1);
  for (char16_t& c : key) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return key;
}

void RowIconCache::forget() {
  destroyAll(byPath_);
  typeOfPath_.clear();
  destroyAll(byType_);
}
