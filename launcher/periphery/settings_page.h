// One page of the settings sheet: a property page (winui/property_page.h)
// with the helpers of the settings' fields. The page object must outlive the
// sheet it is shown in.
#ifndef RUVO_LAUNCHER_PERIPHERY_SETTINGS_PAGE_H
#define RUVO_LAUNCHER_PERIPHERY_SETTINGS_PAGE_H

#include <windows.h>

#include <cstdint>

#include "winui/property_page.h"

class SettingsPage : public winui::PropertyPage {
 public:
  // okPressed is set when the sheet applies its pages for OK.
  SettingsPage(HINSTANCE instance, int templateId, bool& okPressed)
      : PropertyPage(instance, templateId), okPressed_(okPressed) {}

 protected:
  // The sheet applies its pages (OK or Apply): the controls go back into the
  // values.
  virtual void readControls() = 0;

  // Check boxes show 0, 1 or 2; anything else as not ticked.
  void setCheck(int id, std::int32_t state);
  std::int32_t check(int id) const;
  bool ticked(int id) const { return check(id) == BST_CHECKED; }
  void enable(int id, bool enabled) { EnableWindow(item(id), enabled ? TRUE : FALSE); }
  // Signed decimals. A failure beeps and puts the focus on the field; a
  // field that holds no number reads as 0. False on failure.
  bool writeNumber(int id, std::int32_t value);
  bool readNumber(int id, std::int32_t& value);

 private:
  void onApply(bool ok) final;
  void failedField(int id);

  bool& okPressed_;
};

#endif
