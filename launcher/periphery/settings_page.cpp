#include "launcher/periphery/settings_page.h"

void SettingsPage::onApply(bool ok) {
  if (ok) okPressed_ = true;
  readControls();
}

void SettingsPage::setCheck(int id, std::int32_t state) {
  const WPARAM shown = state >= 0 && state <= 2 ? static_cast<WPARAM>(state) : BST_UNCHECKED;
  SendMessageW(item(id), BM_SETCHECK, shown, 0);
}

std::int32_t SettingsPage::check(int id) const {
  return static_cast<std::int32_t>(SendMessageW(item(id), BM_GETCHECK, 0, 0));
}

void SettingsPage::failedField(int id) {
  MessageBeep(0xFFFFFFFF);
  SetFocus(item(id));
}

bool SettingsPage::writeNumber(int id, std::int32_t value) {
  if (SetDlgItemInt(hwnd(), id, static_cast<UINT>(value), TRUE)) return true;
  failedField(id);
  return false;
}

bool SettingsPage::readNumber(int id, std::int32_t& value) {
  BOOL ok = FALSE;
  const UINT number = GetDlgItemInt(hwnd(), id, &ok, TRUE);
  if (ok) {
    value = static_cast<std::int32_t>(number);
    return true;
  }
  value = 0;
  failedField(id);
  return false;
}
