// The settings sheet in-process: every setting changed through its page,
// Cancel changing nothing, an emptied number, the key page's list, a
// combination recorded in the key-capture field, and a hotkey that another
// window holds (the retry question through the message-box seam).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/resources/resource.h"
#include "launcher/periphery/settings_sheet.h"
#include "tests/launcher/periphery/modal_script.h"
#include "winui/text.h"
#include "tests/support/key_input.h"

namespace {

using test_support::findDialog;
using test_support::ModalScript;
using test_support::textOf;
using Calls = std::vector<std::string>;

constexpr char16_t kCaption[] = u"設定";

HWND page(HWND sheet, int index) {
  SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
  return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

void click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void setText(HWND dialog, int id, const wchar_t* text) { SetDlgItemTextW(dialog, id, text); }

bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

std::u16string cell(HWND list, int row, int column) {
  wchar_t text[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return winui::fromWide(text);
}

int rowCount(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

void chooseOperation(HWND keyPage, Operation op) {
  HWND combo = GetDlgItem(keyPage, IDC_KEY_OPERATION);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(op), 0);
  SendMessageW(keyPage, WM_COMMAND, MAKEWPARAM(IDC_KEY_OPERATION, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

using test_support::pressKeys;

KeyStroke stroke(std::uint32_t code, bool ctrl, bool shift) {
  KeyStroke k;
  k.keyCode = code;
  k.modCtrl = ctrl;
  k.modShift = shift;
  return k;
}

class SettingsSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = CreateWindowExW(0, L"Static", L"owner", WS_POPUP | WS_VISIBLE, 50, 50, 300, 100,
                            nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    actions.applySettings = [this] { calls.push_back("apply"); };
    actions.updateResults = [this] { calls.push_back("update"); };
    actions.unregisterHotkey = [this] {
      calls.push_back("unregister");
      UnregisterHotKey(owner, 0);
    };
    actions.registerHotkey = [this](const KeyStroke& key) {
      const bool ok = RegisterHotKey(owner, 0, hotkeyModifiers(key), key.keyCode) != FALSE;
      calls.push_back(ok ? "register" : "register refused");
      return ok;
    };
    actions.registerHotkeyWithRetry = [this] { calls.push_back("register with retry"); };
    actions.askRetry = [this](HWND, const std::u16string& text) {
      asked.push_back(text);
      return retryAnswer;
    };
  }
  void TearDown() override {
    UnregisterHotKey(owner, 0);
    DestroyWindow(owner);
  }

  void open(std::vector<ModalScript::Step> steps) {
    ModalScript script(std::move(steps));
    openSettingsSheet(GetModuleHandleW(nullptr), owner, setting, actions);
    EXPECT_FALSE(script.timedOut()) << "stuck at step " << script.nextStep();
  }

  HWND owner = nullptr;
  AppSetting setting;
  SettingsSheetActions actions;
  Calls calls;
  std::vector<std::u16string> asked;
  int retryAnswer = IDCANCEL;
  HWND sheet = nullptr;
};

TEST_F(SettingsSheetTest, OkTakesEverySettingFromThePages) {
  bool hotkeyFieldEnabled = true;
  bool minutesEnabledBefore = true, minutesEnabledAfter = false;
  std::u16string addedOperation, addedKey, changedOperation;
  bool upAfterAdd = false, downAfterAdd = true;
  open({
      [&] { return (sheet = findDialog(kCaption)) != nullptr; },
      [&] {
        HWND keys = page(sheet, 0);
        click(keys, IDC_KEY_HOTKEY_ENABLE);
        hotkeyFieldEnabled = enabled(keys, IDC_KEY_HOTKEY);
        click(keys, IDC_KEY_CUSTOMIZE_ENABLE);
        click(keys, IDC_KEY_ADD);
        HWND list = GetDlgItem(keys, IDC_KEY_BINDINGS);
        addedOperation = cell(list, 9, 0);
        addedKey = cell(list, 9, 1);
        upAfterAdd = enabled(keys, IDC_KEY_UP);
        downAfterAdd = enabled(keys, IDC_KEY_DOWN);
        chooseOperation(keys, Operation::Reload);
        changedOperation = cell(list, 9, 0);
        click(keys, IDC_KEY_UP);

        HWND search = page(sheet, 1);
        setText(search, IDC_SEARCH_MAX_RESULT, L"25");
        setText(search, IDC_SEARCH_MAX_MEMORY, L"1");
        setText(search, IDC_SEARCH_MAX_DEPTH, L"5");

        HWND misc = page(sheet, 2);
        minutesEnabledBefore = enabled(misc, IDC_MISC_SAVE_MINUTES);
        click(misc, IDC_MISC_SAVE_BY_TIME);
        minutesEnabledAfter = enabled(misc, IDC_MISC_SAVE_MINUTES);
        setText(misc, IDC_MISC_SAVE_MINUTES, L"12");
        click(misc, IDC_MISC_NO_LOAD_ICON);
        click(misc, IDC_MISC_SHOW_TASK_ICON);
        click(misc, IDC_MISC_SAVE_ON_RUN);
        click(misc, IDC_MISC_SAVE_ON_ADD);
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        return true;
      },
  });
  EXPECT_FALSE(hotkeyFieldEnabled);
  EXPECT_EQ(addedOperation, u"エクスプローラモードへ移行");
  EXPECT_EQ(addedKey, u"Ctrl + Shift + 'A'");
  EXPECT_TRUE(upAfterAdd);
  EXPECT_FALSE(downAfterAdd);
  EXPECT_EQ(changedOperation, u"フォルダの再読込");
  EXPECT_FALSE(minutesEnabledBefore);
  EXPECT_TRUE(minutesEnabledAfter);

  EXPECT_EQ(calls, (Calls{"unregister", "apply", "update"}));
  EXPECT_FALSE(setting.hotkeyEnable);
  EXPECT_TRUE(setting.keyCustomizeEnable);
  ASSERT_EQ(setting.keyCustomize.size(), 10u);
  EXPECT_EQ(setting.keyCustomize[8], (KeyBinding{stroke(0x41, true, true), Operation::Reload}));
  EXPECT_EQ(setting.keyCustomize[9].opType, Operation::AddCommand);
  EXPECT_EQ(setting.maxResult, 25u);
  EXPECT_EQ(setting.explorerMode_MaxMemory, 1024u);
  EXPECT_EQ(setting.explorerMode_MaxDepth, 5);
  EXPECT_TRUE(setting.autoSave_Enable_Time);
  EXPECT_EQ(setting.autoSave_Time, 12u);
  EXPECT_TRUE(setting.noLoadIcon_SuspendDisk);
  EXPECT_FALSE(setting.showTaskIcon);
  EXPECT_TRUE(setting.autoSave_Enable_ExecuteCommand);
  EXPECT_TRUE(setting.autoSave_Enable_AddCommand);
}

TEST_F(SettingsSheetTest, CancelChangesNothingAndRegistersTheOldHotkeyAgain) {
  const AppSetting before = setting;
  open({
      [&] { return (sheet = findDialog(kCaption)) != nullptr; },
      [&] {
        HWND keys = page(sheet, 0);
        click(keys, IDC_KEY_CUSTOMIZE_ENABLE);
        click(keys, IDC_KEY_RESET);
        HWND search = page(sheet, 1);
        setText(search, IDC_SEARCH_MAX_RESULT, L"99");
        HWND misc = page(sheet, 2);
        click(misc, IDC_MISC_SAVE_ON_RUN);
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        return true;
      },
  });
  EXPECT_EQ(calls, (Calls{"unregister", "register with retry"}));
  EXPECT_TRUE(samePersistedValues(setting, before));
}

TEST_F(SettingsSheetTest, PagesShowTheSettingsAndAnEmptiedCountStopsTheReading) {
  setting.maxResult = 7;
  setting.explorerMode_MaxMemory = 3 * 1024 * 1024;
  setting.explorerMode_MaxDepth = 4;
  std::u16string count, memory, depth, hotkey;
  open({
      [&] { return (sheet = findDialog(kCaption)) != nullptr; },
      [&] {
        hotkey = textOf(GetDlgItem(page(sheet, 0), IDC_KEY_HOTKEY));
        HWND search = page(sheet, 1);
        count = textOf(GetDlgItem(search, IDC_SEARCH_MAX_RESULT));
        memory = textOf(GetDlgItem(search, IDC_SEARCH_MAX_MEMORY));
        depth = textOf(GetDlgItem(search, IDC_SEARCH_MAX_DEPTH));
        setText(search, IDC_SEARCH_MAX_RESULT, L"");
        setText(search, IDC_SEARCH_MAX_MEMORY, L"999");
        setText(search, IDC_SEARCH_MAX_DEPTH, L"9");
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        return true;
      },
  });
  EXPECT_EQ(hotkey, u"Ctrl + Shift + 'S'");
  EXPECT_EQ(count, u"7");
  EXPECT_EQ(memory, u"3072");
  EXPECT_EQ(depth, u"4");
  EXPECT_EQ(setting.maxResult, 0u);
  EXPECT_EQ(setting.explorerMode_MaxMemory, 3u * 1024 * 1024);
  EXPECT_EQ(setting.explorerMode_MaxDepth, 4);
  EXPECT_EQ(calls, (Calls{"unregister", "apply", "register", "update"}));
}

TEST_F(SettingsSheetTest, KeyListRemoveMoveAndReset) {
  setting.keyCustomizeEnable = true;
  setting.keyCustomize = {{stroke(0x70, false, false), Operation::Reload},
                          {stroke(0x0D, true, false), Operation::OpenItem}};
  std::u16string firstKey, secondOperation;
  bool removeEnabledWithoutSelection = true, upOnFirst = true, downOnFirst = false;
  int rowsAfterRemove = -1;
  open({
      [&] { return (sheet = findDialog(kCaption)) != nullptr; },
      [&] {
        HWND keys = page(sheet, 0);
        HWND list = GetDlgItem(keys, IDC_KEY_BINDINGS);
        firstKey = cell(list, 0, 1);
        secondOperation = cell(list, 1, 0);
        removeEnabledWithoutSelection = enabled(keys, IDC_KEY_REMOVE);
        ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        upOnFirst = enabled(keys, IDC_KEY_UP);
        downOnFirst = enabled(keys, IDC_KEY_DOWN);
        click(keys, IDC_KEY_DOWN);  // F1 binding now second, still selected
        click(keys, IDC_KEY_REMOVE);
        rowsAfterRemove = rowCount(list);
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        return true;
      },
  });
  EXPECT_EQ(firstKey, u"F1");
  EXPECT_EQ(secondOperation, u"選択中のファイルを開く");
  EXPECT_FALSE(removeEnabledWithoutSelection);
  EXPECT_FALSE(upOnFirst);
  EXPECT_TRUE(downOnFirst);
  EXPECT_EQ(rowsAfterRemove, 1);
  EXPECT_EQ(setting.keyCustomize,
            (std::vector<KeyBinding>{{stroke(0x0D, true, false), Operation::OpenItem}}));

  calls.clear();
  open({
      [&] { return (sheet = findDialog(kCaption)) != nullptr; },
      [&] {
        click(page(sheet, 0), IDC_KEY_RESET);
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        return true;
      },
  });
  EXPECT_EQ(setting.keyCustomize, builtInKeyTable());
}

TEST_F(SettingsSheetTest, KeysPressedInTheBindingFieldAreRecordedNotActedOn) {
  setting.keyCustomizeEnable = true;
  setting.keyCustomize = {{stroke(0x70, false, false), Operation::Reload}};
  std::u16string shown, row;
  bool focusStayed = false;
  DWORD since = 0;
  open({
      [&] { return (sheet = findDialog(kCaption)) != nullptr; },
      [&] {
        HWND keys = page(sheet, 0);
        ListView_SetItemState(GetDlgItem(keys, IDC_KEY_BINDINGS), 0, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        SetForegroundWindow(sheet);
        SetFocus(GetDlgItem(keys, IDC_KEY_BINDING_KEY));
        return true;
      },
      [&] {
        // Tab would move the focus and Enter would close the sheet, if the
        // sheet saw them.
        pressKeys({VK_TAB});
        since = GetTickCount();
        return true;
      },
      [&] {
        HWND keys = page(sheet, 0);
        shown = textOf(GetDlgItem(keys, IDC_KEY_BINDING_KEY));
        if (shown != u"Tab" && GetTickCount() - since < 3000) return false;
        row = cell(GetDlgItem(keys, IDC_KEY_BINDINGS), 0, 1);
        focusStayed = GetFocus() == GetDlgItem(keys, IDC_KEY_BINDING_KEY);
        // Released, the capture has ended; a click starts one that only
        // the loss of the focus ends, so Enter is recorded too.
        PostMessageW(GetDlgItem(keys, IDC_KEY_BINDING_KEY), WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM(5, 5));
        return true;
      },
      [&] {
        pressKeys({VK_RETURN});
        since = GetTickCount();
        return true;
      },
      [&] {
        shown = textOf(GetDlgItem(page(sheet, 0), IDC_KEY_BINDING_KEY));
        if (shown != u"Return" && GetTickCount() - since < 3000) return false;
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        return true;
      },
  });
  EXPECT_EQ(row, u"Tab");
  EXPECT_TRUE(focusStayed);
  EXPECT_EQ(shown, u"Return");
  EXPECT_EQ(setting.keyCustomize,
            (std::vector<KeyBinding>{{stroke(VK_RETURN, false, false), Operation::Reload}}));
}

// The combination is typed into the hotkey field; then another window of
// ours takes it, so registering it after OK fails.
class TakenHotkeyTest : public SettingsSheetTest {
 protected:
  void SetUp() override {
    SettingsSheetTest::SetUp();
    holder = CreateWindowExW(0, L"Static", L"holder", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(holder, nullptr);
  }
  void TearDown() override {
    UnregisterHotKey(holder, 7);
    DestroyWindow(holder);
    SettingsSheetTest::TearDown();
  }

  // Steps that type Ctrl + Shift + F9 into the hotkey field and press OK.
  std::vector<ModalScript::Step> typeTakenHotkey() {
    return {
        [&] { return (sheet = findDialog(kCaption)) != nullptr; },
        [&] {
          SetForegroundWindow(sheet);
          SetFocus(GetDlgItem(page(sheet, 0), IDC_KEY_HOTKEY));
          return true;
        },
        [&] {
          pressKeys({VK_CONTROL, VK_SHIFT, VK_F9});
          return true;
        },
        [&] {
          typed = textOf(GetDlgItem(page(sheet, 0), IDC_KEY_HOTKEY));
          if (typed != u"Ctrl + Shift + F9" && GetTickCount() - typedSince < 3000) return false;
          // Taken only now: a held hotkey never reaches the field as a key.
          held = RegisterHotKey(holder, 7, MOD_CONTROL | MOD_SHIFT, VK_F9) != FALSE;
          PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
          return true;
        },
    };
  }

  HWND holder = nullptr;
  bool held = false;
  std::u16string typed;
  DWORD typedSince = GetTickCount();
};

TEST_F(TakenHotkeyTest, CancelInTheRetryQuestionGivesTheHotkeyUp) {
  retryAnswer = IDCANCEL;
  open(typeTakenHotkey());
  EXPECT_EQ(typed, u"Ctrl + Shift + F9");
  ASSERT_TRUE(held);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], u"ホットキーの登録に失敗しまいｓた。\nもう一度登録を行いますか？");
  EXPECT_EQ(calls, (Calls{"unregister", "apply", "register refused", "update"}));
  EXPECT_EQ(setting.hotkeyId, stroke(VK_F9, true, true));
  EXPECT_FALSE(setting.hotkeyEnable);
}

TEST_F(TakenHotkeyTest, RetryShowsTheEnteredValuesThenCancelKeepsThem) {
  retryAnswer = IDRETRY;
  HWND first = nullptr;
  std::u16string shownAgain;
  std::vector<ModalScript::Step> steps = typeTakenHotkey();
  steps.push_back([&] {
    first = sheet;
    return true;
  });
  steps.push_back([&] {
    HWND again = findDialog(kCaption);
    if (again == nullptr || again == first) return false;
    shownAgain = textOf(GetDlgItem(page(again, 0), IDC_KEY_HOTKEY));
    PostMessageW(again, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    return true;
  });
  open(std::move(steps));
  ASSERT_TRUE(held);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(shownAgain, u"Ctrl + Shift + F9");
  EXPECT_EQ(calls, (Calls{"unregister", "apply", "register refused"}));
  EXPECT_EQ(setting.hotkeyId, stroke(VK_F9, true, true));
  EXPECT_TRUE(setting.hotkeyEnable);
}

TEST_F(SettingsSheetTest, OwnerDestroyedWhileOpenEndsTheRun) {
  const AppSetting before = setting;
  open({
      [&] { return (sheet = findDialog(kCaption)) != nullptr; },
      [&] {
        setText(page(sheet, 1), IDC_SEARCH_MAX_RESULT, L"42");
        DestroyWindow(owner);
        return true;
      },
  });
  EXPECT_EQ(calls, (Calls{"unregister"}));
  EXPECT_TRUE(samePersistedValues(setting, before));
}

}  // namespace
