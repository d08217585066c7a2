#include "launcher/periphery/settings_sheet.h"

#include <commctrl.h>

#include "launcher/periphery/key_page.h"
#include "launcher/resources/resource.h"
#include "launcher/periphery/settings_page.h"
#include "winui/text.h"

namespace {

class ResultSearchPage : public SettingsPage {
 public:
  ResultSearchPage(HINSTANCE instance, ResultSearchPageValues& values, bool& okPressed)
      : SettingsPage(instance, IDD_RESULT_SEARCH_PAGE, okPressed), values_(values) {}

 protected:
  bool onInit() override {
    // The first field that cannot be written has the focus; the ones after
    // it stay empty.
    if (!writeNumber(IDC_SEARCH_MAX_RESULT, values_.maxResult)) return true;
    if (!writeNumber(IDC_SEARCH_MAX_MEMORY, values_.memoryKb)) return true;
    writeNumber(IDC_SEARCH_MAX_DEPTH, values_.depth);
    return true;
  }
  void readControls() override {
    // A field without a number counts as 0 and ends the reading: the fields
    // after it keep the values they were copied in with.
    if (!readNumber(IDC_SEARCH_MAX_RESULT, values_.maxResult)) return;
    if (!readNumber(IDC_SEARCH_MAX_MEMORY, values_.memoryKb)) return;
    readNumber(IDC_SEARCH_MAX_DEPTH, values_.depth);
  }

 private:
  ResultSearchPageValues& values_;
};

class MiscPage : public SettingsPage {
 public:
  MiscPage(HINSTANCE instance, MiscPageValues& values, bool& okPressed)
      : SettingsPage(instance, IDD_MISC_PAGE, okPressed), values_(values) {}

 protected:
  bool onInit() override {
    setCheck(IDC_MISC_NO_LOAD_ICON, values_.noLoadIconCheck);
    setCheck(IDC_MISC_SHOW_TASK_ICON, values_.showTaskIconCheck);
    setCheck(IDC_MISC_SAVE_ON_RUN, values_.saveOnRunCheck);
    setCheck(IDC_MISC_SAVE_ON_ADD, values_.saveOnAddCheck);
    setCheck(IDC_MISC_SAVE_BY_TIME, values_.saveByTimeCheck);
    writeNumber(IDC_MISC_SAVE_MINUTES, values_.minutes);
    enableMinutes();
    return true;
  }
  void readControls() override {
    values_.noLoadIconCheck = check(IDC_MISC_NO_LOAD_ICON);
    values_.showTaskIconCheck = check(IDC_MISC_SHOW_TASK_ICON);
    values_.saveOnRunCheck = check(IDC_MISC_SAVE_ON_RUN);
    values_.saveOnAddCheck = check(IDC_MISC_SAVE_ON_ADD);
    values_.saveByTimeCheck = check(IDC_MISC_SAVE_BY_TIME);
    readNumber(IDC_MISC_SAVE_MINUTES, values_.minutes);
  }
  bool onCommand(int id, int code, HWND) override {
    if (id != IDC_MISC_SAVE_BY_TIME || code != BN_CLICKED) return false;
    enableMinutes();
    return true;
  }

 private:
  void enableMinutes() { enable(IDC_MISC_SAVE_MINUTES, ticked(IDC_MISC_SAVE_BY_TIME)); }

  MiscPageValues& values_;
};

class SheetHost : public SettingsFlowHost {
 public:
  SheetHost(HINSTANCE instance, HWND owner, const SettingsSheetActions& actions)
      : instance_(instance), owner_(owner), actions_(actions) {}

  SheetOutcome runSheet(SettingsSheetValues& values) override {
    return runSettingsSheet(instance_, owner_, values);
  }
  void unregisterHotkey() override {
    if (actions_.unregisterHotkey) actions_.unregisterHotkey();
  }
  bool registerHotkey(const KeyStroke& stroke) override {
    return actions_.registerHotkey ? actions_.registerHotkey(stroke) : true;
  }
  bool askRetryHotkey() override {
    const std::u16string text = winui::loadString(instance_, IDS_HOTKEY_RETRY);
    const int answer = actions_.askRetry
                           ? actions_.askRetry(owner_, text)
                           : MessageBoxW(owner_, winui::wide(text), L"", MB_RETRYCANCEL);
    return answer == IDRETRY;
  }
  void registerHotkeyWithRetry() override {
    if (actions_.registerHotkeyWithRetry) actions_.registerHotkeyWithRetry();
  }
  void applySettings() override {
    if (actions_.applySettings) actions_.applySettings();
  }
  void updateResults() override {
    if (actions_.updateResults) actions_.updateResults();
  }

 private:
  HINSTANCE instance_;
  HWND owner_;
  const SettingsSheetActions& actions_;
};

}  // namespace

SheetOutcome runSettingsSheet(HINSTANCE instance, HWND owner, SettingsSheetValues& values) {
  SettingsSheetValues working = values;
  bool okPressed = false;
  KeyPage keys(instance, working.keys, okPressed);
  ResultSearchPage search(instance, working.search, okPressed);
  MiscPage misc(instance, working.misc, okPressed);
  PROPSHEETPAGEW pages[] = {keys.description(), search.description(), misc.description()};

  PROPSHEETHEADERW header{};
  header.dwSize = sizeof(header);
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOCONTEXTHELP;
  header.hwndParent = owner;
  header.hInstance = instance;
  header.pszCaption = MAKEINTRESOURCEW(IDS_SETTINGS_CAPTION);
  header.nPages = sizeof(pages) / sizeof(pages[0]);
  header.nStartPage = 0;
  header.ppsp = pages;
  const INT_PTR result = PropertySheetW(&header);

  if (owner != nullptr && !IsWindow(owner)) return SheetOutcome::ownerGone;
  // OK reports 1; the pages' own record of OK covers a sheet that reports
  // 0 because no page ever marked itself changed.
  if (result >= 1 || (result == 0 && okPressed)) {
    values = working;
    return SheetOutcome::confirmed;
  }
  return SheetOutcome::cancelled;
}

void openSettingsSheet(HINSTANCE instance, HWND owner, AppSetting& setting,
                       const SettingsSheetActions& actions) {
  SheetHost host(instance, owner, actions);
  runSettingsFlow(setting, host);
}
