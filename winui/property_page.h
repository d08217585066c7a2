// A page of a property sheet from a dialog template: a dialog whose
// procedure the sheet calls (the object is bound at the page's
// WM_INITDIALOG, whose lParam is the page's description), dispatched as
// every dialog is. The object must outlive the sheet it is shown in.
#ifndef WINUI_PROPERTY_PAGE_H
#define WINUI_PROPERTY_PAGE_H

#include <windows.h>
#include <commctrl.h>

#include "winui/dialog.h"

namespace winui {

class PropertyPage : public Dialog {
 public:
  PropertyPage(HINSTANCE instance, int templateId) : instance_(instance), templateId_(templateId) {}

  // The page's description for the sheet header. No title of its own: the
  // tab shows the template's caption.
  PROPSHEETPAGEW description();

 protected:
  HINSTANCE instance() const { return instance_; }

  // The sheet applies its pages: ok for OK, false for Apply. A page never
  // refuses; a handler that throws leaves the page as it is.
  virtual void onApply(bool ok) = 0;

  // PSN_APPLY, when the page's own notification handler left it.
  bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  HINSTANCE instance_;
  int templateId_;
};

}  // namespace winui

#endif
