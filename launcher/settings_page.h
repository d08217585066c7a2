// One page of the settings sheet: a property page from a dialog template
// whose procedure binds the page object at WM_INITDIALOG and forwards to
// it; nothing the handlers throw reaches the system. The page object must
// outlive the sheet it is shown in.
#ifndef RUVO_LAUNCHER_SETTINGS_PAGE_H
#define RUVO_LAUNCHER_SETTINGS_PAGE_H

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

class SettingsPage {
 public:
  // okPressed is set when the sheet applies its pages for OK.
  SettingsPage(HINSTANCE instance, int templateId, bool& okPressed)
      : instance_(instance), templateId_(templateId), okPressed_(okPressed) {}
  virtual ~SettingsPage() = default;
  SettingsPage(const SettingsPage&) = delete;
  SettingsPage& operator=(const SettingsPage&) = delete;

  // The page's description for the sheet header. No title of its own: the
  // tab shows the template's caption.
  PROPSHEETPAGEW description();
  HWND hwnd() const { return hwnd_; }

 protected:
  HINSTANCE instance() const { return instance_; }
  HWND item(int id) const { return GetDlgItem(hwnd_, id); }

  // WM_INITDIALOG.
  virtual void onInit() = 0;
  // The sheet applies its pages (OK): the controls go back into the values.
  // A page never refuses.
  virtual void onApply() = 0;
  virtual void onCommand(WORD id, WORD code) {}
  virtual void onNotify(const NMHDR& header) {}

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
  static INT_PTR CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
  void failedField(int id);

  HINSTANCE instance_;
  int templateId_;
  bool& okPressed_;
  HWND hwnd_ = nullptr;
};

#endif
