#include "launcher/core/periphery/row_icon_plan.h"

#include <algorithm>

#include "utility/text/char_class.h"

namespace {

bool startsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace

std::optional<char16_t> driveLetterOf(std::u16string_view path) {
  if (path.size() >= 2 && tansy::isAlphaUnit(path[0]) && path[1] == u':') return path[0];
  return std::nullopt;
}

bool isNetworkPath(std::u16string_view path) {
  return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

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
  const std::optional<char16_t> letter = driveLetterOf(path);
  if (isNetworkPath(path) || (letter && drives.driveSleeping(*letter))) {
    plan.askFile = false;
    plan.standIn = true;
  }
  return plan;
}
