#include "winui/property_page.h"

namespace winui {

PROPSHEETPAGEW PropertyPage::description() {
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof(page);
  page.dwFlags = PSP_DEFAULT;
  page.hInstance = instance_;
  page.pszTemplate = MAKEINTRESOURCEW(templateId_);
  page.pfnDlgProc = pageProc;
  page.lParam = reinterpret_cast<LPARAM>(static_cast<Dialog*>(this));
  return page;
}

// An answer left at 0 (also when the handler threw) is PSNRET_NOERROR.
bool PropertyPage::onMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  if (message != WM_NOTIFY || lParam == 0) return false;
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->code != static_cast<UINT>(PSN_APPLY)) return false;
  // lParam of the notification: true for OK, false for Apply.
  onApply(reinterpret_cast<const PSHNOTIFY*>(lParam)->lParam != 0);
  result = PSNRET_NOERROR;
  return true;
}

}  // namespace winui
