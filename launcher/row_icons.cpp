#include "launcher/row_icons.h"

#include <shellapi.h>

#include "launcher/core/periphery/row_icon_plan.h"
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
  std::u16string device = u"\\\\.\\ :";
  device[4] = letter;
  HANDLE handle = CreateFileW(winui::wide(device), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  // Set before the call: an implementation that answers success without
  // writing the state (Wine's does) must not make every drive look asleep.
  BOOL on = TRUE;
  const BOOL read = GetDevicePowerState(handle, &on);
  CloseHandle(handle);
  if (!read) return std::nullopt;
  return on == 1;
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
  if (!drives_) beginFill(skipSleeping_);
  if (byPath_.size() + byType_.size() >= kMaxKept) forget();

  const RowIconPlan plan = planRowIcon(path, skipSleeping_, *drives_);
  // A stand-in is kept by its type: the next fill asks about the file
  // again, and finds the drive awake or not.
  auto& kept = plan.standIn ? byType_ : byPath_;
  const std::u16string& key = plan.standIn ? plan.typeName : path;
  const auto found = kept.find(key);
  if (found != kept.end()) return found->second;
  HICON icon = lookUp(plan, shell_);
  kept.emplace(key, icon);
  return icon;
}

void RowIconCache::forget() {
  destroyAll(byPath_);
  destroyAll(byType_);
}
