// Which icon lookup a result row's path gets: the shell's icon of the file
// itself, or the icon of its type, which needs no disk access. The window
// carries the plan out with the shell (launcher/periphery/row_icons.h).
#ifndef RUVO_LAUNCHER_CORE_PERIPHERY_ROW_ICON_PLAN_H
#define RUVO_LAUNCHER_CORE_PERIPHERY_ROW_ICON_PLAN_H

#include <optional>
#include <string>
#include <string_view>

#include "launcher/core/periphery/drive_power_cache.h"

struct RowIconPlan {
  // Ask the shell for the file's own icon at filePath ("/" turned into
  // "\"); when that gives none, or when askFile is false, take the type
  // icon of typeName.
  bool askFile = true;
  std::u16string filePath;
  std::u16string typeName;
  // The file was not asked because asking might stall or wake a disk (a
  // sleeping drive, a network path): the type icon stands in for now, and a
  // later fill may find the drive awake. Such answers must not be kept per
  // path beyond the fill.
  bool standIn = false;
};

// skipSleeping is the setting noLoadIcon_SuspendDisk. With it, a path on a
// sleeping drive and a network path ("\\server\..." or "//server/...") are
// not asked about; without it, nothing is probed and every path is asked.
RowIconPlan planRowIcon(std::u16string_view path, bool skipSleeping, DrivePowerCache& drives);

// "dummy.html" for "http://" and "https://", "dummy.eml" for "mailto:"
// (the prefixes case-sensitive), else the path itself, whose extension the
// type lookup goes by.
std::u16string typeIconName(std::u16string_view path);

#endif
