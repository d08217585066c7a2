// The icons of the result list's rows: the shell's icon of each row's path,
// or the icon of its type where asking about the file itself might wake a
// sleeping disk or stall on a network server (noLoadIcon_SuspendDisk), or
// where the shell has no icon for the file.
//
// Window thread only; the shell calls are synchronous.
#ifndef RUVO_LAUNCHER_PERIPHERY_ROW_ICONS_H
#define RUVO_LAUNCHER_PERIPHERY_ROW_ICONS_H

#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "launcher/core/periphery/drive_power_cache.h"

// The device power state of a drive, as tansy::drivePowered reads it
// (without spinning the disk up).
class SystemDrivePowerProbe : public DrivePowerProbe {
 public:
  std::optional<bool> drivePowered(char16_t letter) override;
};

// The shell's small icons; the caller owns what they return (null: none).
class IconShell {
 public:
  virtual ~IconShell() = default;
  // The icon of the file at nativePath ("\" separators): touches the disk.
  virtual HICON fileIcon(const std::u16string& nativePath) = 0;
  // The icon of name's type, by its extension alone: touches no disk.
  virtual HICON typeIcon(const std::u16string& name) = 0;
};

class SystemIconShell : public IconShell {
 public:
  HICON fileIcon(const std::u16string& nativePath) override;
  HICON typeIcon(const std::u16string& name) override;
};

// The icon for one row's path, owned by the caller (null: none, and the
// fill shows the window's default icon). path is the command's path as
// stored, or an explorer row's path with "\" separators. standIn, if
// given, tells whether the type icon was taken without asking about the
// file (a sleeping drive, a network path with skipSleeping): such an icon
// may be wrong once the drive is awake and must not be kept for the path.
HICON iconForPath(const std::u16string& path, bool skipSleeping, DrivePowerCache& drives,
                  IconShell& shell, bool* standIn = nullptr);

// The window's icons for its rows, kept per path while the window stays
// shown so that a keystroke does not ask the shell again for every row.
// Answers that stood in for a sleeping drive's or a network path's files
// are kept per type only, so that the next fill asks again and shows the
// file's own icon once the drive is awake. Type icons are asked once per
// extension.
class RowIconCache {
 public:
  // Kept paths before everything is forgotten, so that a long session does
  // not collect icons for ever.
  static constexpr std::size_t kMaxKept = 512;

  RowIconCache();
  // The shell and the probe must outlive the cache.
  RowIconCache(IconShell& shell, DrivePowerProbe& probe);
  ~RowIconCache();
  RowIconCache(const RowIconCache&) = delete;
  RowIconCache& operator=(const RowIconCache&) = delete;

  // Before the first row of every fill (both modes), with the setting
  // noLoadIcon_SuspendDisk: every drive is asked afresh during the fill.
  void beginFill(bool skipSleeping);
  // The icon for a row's path; the cache keeps it (the caller copies it
  // into the image list and must not destroy it) until forget(). Null:
  // none.
  HICON iconFor(const std::u16string& path);
  // Destroys every kept icon (when the window is shown again).
  void forget();

 private:
  std::unique_ptr<SystemIconShell> ownShell_;
  std::unique_ptr<SystemDrivePowerProbe> ownProbe_;
  IconShell& shell_;
  DrivePowerProbe& probe_;
  std::unique_ptr<DrivePowerCache> drives_;
  bool skipSleeping_ = false;
  static std::u16string typeKey(const std::u16string& name);

  std::unordered_map<std::u16string, HICON> byPath_;  // the files' own icons
  // Paths that show their type's icon, and the key of that type in byType_.
  std::unordered_map<std::u16string, std::u16string> typeOfPath_;
  std::unordered_map<std::u16string, HICON> byType_;  // by lower-cased extension
};

#endif
