#include "launcher/core/periphery/row_icon_plan.h"

#include <algorithm>

#include "utility/file/path.h"

namespace {

bool startsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::u16string typeIconName(std::u16string_view path) {
  if (startsWith(path, u"http://") || startsWith(path, u"https://")) return u"dummy.html";
  if (startsWith(path, u"mailto:")) return u"dummy.eml";
  return std::u16string(path);
}

RowIconPlan planRowIcon(std::u16string_view path, bool skipSleeping, DrivePowerCache& drives) {
  RowIconPlan plan;
  plan.filePath = std::u16string(path);
  std::replace(plan.filePath.begin(), plan.filePath.end(), u'/', u'\\');
  plan.typeName = typeIconName(path);
  if (!skipSleeping) return plan;
  // An unreachable server holds a shell lookup for many seconds, and a
  // fill asks for every row of every keystroke.
  const std::optional<char16_t> letter = tansy::driveLetterOf(path);
  if (tansy::isNetworkPath(path) || (letter && drives.driveSleeping(*letter))) {
    plan.askFile = false;
    plan.standIn = true;
  }
  return plan;
}
