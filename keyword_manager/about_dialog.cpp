#include "keyword_manager/about_dialog.h"

#include "keyword_manager/resources/resource.h"
#include "utility/system/executable_path.h"
#include "utility/system/version_info.h"
#include "winui/text.h"

std::u16string AboutDialog::aboutText() {
  std::u16string text = u"RuvoKeyEdit";
  try {
    const tansy::VersionInfo info(tansy::executablePath());
    if (info.translationCount() > 0) {
      const std::u16string version = info.queryString(info.translationText(0), u"FileVersion");
      if (!version.empty()) text += u" Version " + version;
    }
  } catch (...) {
    // A program without a version resource still names itself.
  }
  return text;
}

void centreOnOwner(HWND dialog) {
  HWND owner = GetWindow(dialog, GW_OWNER);
  RECT area{};
  if (owner == nullptr || !GetWindowRect(owner, &area)) return;
  RECT rect{};
  GetWindowRect(dialog, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const int x = area.left + ((area.right - area.left) - width) / 2;
  const int y = area.top + ((area.bottom - area.top) - height) / 2;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool AboutDialog::onInit() {
  SetWindowTextW(item(IDC_ABOUT_TEXT), winui::wide(aboutText()));
  centreOnOwner(hwnd());
  return true;
}

bool AboutDialog::onCommand(int id, int, HWND) {
  if (id != IDOK && id != IDCANCEL) return false;
  endModal(id);
  return true;
}
