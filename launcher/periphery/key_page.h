// The settings sheet's key page (template 106): the global hotkey and the
// user's own key bindings, edited on the page's working copy.
#ifndef RUVO_LAUNCHER_PERIPHERY_KEY_PAGE_H
#define RUVO_LAUNCHER_PERIPHERY_KEY_PAGE_H

#include <windows.h>

#include "launcher/core/periphery/settings_pages.h"
#include "launcher/periphery/key_capture_field.h"
#include "launcher/periphery/settings_page.h"

class KeyPage : public SettingsPage {
 public:
  // values must outlive the page; the page edits its bindings in place and
  // writes the check states and the hotkey into it when applied.
  KeyPage(HINSTANCE instance, KeyPageValues& values, bool& okPressed);

 protected:
  bool onInit() override;
  void readControls() override;
  // Both leave the message to the defaults too, as the page always has.
  bool onCommand(int id, int code, HWND control) override;
  bool onNotify(const NMHDR& header, LRESULT& result) override;

 private:
  HWND list() const;
  std::u16string operationText(Operation op) const;
  void fillList();
  void insertRow(int row);
  void showRow(int row);
  void selectRow(int row);
  // Reads the list's selection into the editor and shows it.
  void takeSelection();
  void showSelection();
  void enableCustomization();

  KeyPageValues& values_;
  KeyListEditor editor_;
  KeyCaptureField hotkeyField_;
  KeyCaptureField bindingField_;
  // Set while the page changes its own controls, whose notifications are
  // then no edits of the user's.
  bool filling_ = false;
};

#endif
