// Dialogs from templates, their message dispatch, and subclassed controls.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "test_dialogs.h"
#include "winui/dialog.h"
#include "winui/subclass.h"
#include "winui/text.h"

namespace {

constexpr UINT kAnswer = WM_APP + 1;  // answered with 1234 through DWLP_MSGRESULT
constexpr UINT kThrow = WM_APP + 2;
constexpr UINT kEndModal = WM_APP + 3;

class TestDialog : public winui::Dialog, public winui::AltMessageHandler {
 public:
  TestDialog() : editSubclass_(*this, 7) {}
  ~TestDialog() override { destroy(); }

  HWND boundAtInit = nullptr;
  int exceptions = 0;
  std::vector<UINT> editMessages;  // after the subclass is attached
  bool subclassEdit = true;
  bool endAtInit = false;
  winui::ControlSubclass editSubclass_;

  // What the command and notification handlers were given, and what
  // reached onMessage of those two messages.
  std::vector<std::pair<int, int>> commands;  // id, code
  std::vector<UINT> notifications;
  std::vector<UINT> rawMessages;

 protected:
  bool onInit() override {
    boundAtInit = hwnd();
    if (subclassEdit) editSubclass_.attach(item(IDC_TEST_EDIT));
    if (endAtInit) PostMessageW(hwnd(), kEndModal, 0, 0);
    return true;
  }
  // Command 1 and notification 5 are handled; the others fall through.
  bool onCommand(int id, int code, HWND) override {
    commands.emplace_back(id, code);
    return id == 1;
  }
  bool onNotify(const NMHDR& header, LRESULT& result) override {
    notifications.push_back(header.code);
    result = 77;
    return header.code == 5;
  }
  bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case WM_COMMAND:
      case WM_NOTIFY:
        rawMessages.push_back(message);
        return false;
      case kAnswer:
        result = 1234;
        return true;
      case kThrow:
        throw 42;
      case kEndModal:
        endModal(wParam ? static_cast<INT_PTR>(wParam) : 42);
        return true;
      default:
        return false;
    }
  }
  void onHandlerException() noexcept override { ++exceptions; }

  bool onAltMessage(int mapId, HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                    LRESULT& result) override {
    if (mapId != 7) return false;
    editMessages.push_back(message);
    // The alternate map swallows the letter x.
    return message == WM_CHAR && wParam == L'x';
  }
};

TEST(Dialog, ModelessBindsAtInitAndAnswersThroughTheMessageResult) {
  TestDialog dialog;
  HWND hwnd = dialog.create(GetModuleHandleW(nullptr), IDD_TEST_PLAIN, nullptr);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(dialog.boundAtInit, hwnd);
  EXPECT_EQ(SendMessageW(hwnd, kAnswer, 0, 0), 1234);
  // A throwing handler takes the default course and the dialog carries on.
  EXPECT_EQ(SendMessageW(hwnd, kThrow, 0, 0), 0);
  EXPECT_EQ(dialog.exceptions, 1);
  EXPECT_EQ(SendMessageW(hwnd, kAnswer, 0, 0), 1234);

  dialog.destroy();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(dialog.hwnd(), nullptr);
}

// Commands and notifications reach their handlers with what they carry;
// what those leave unhandled goes on to onMessage and then to the defaults.
TEST(Dialog, CommandsAndNotificationsReachTheirHandlers) {
  TestDialog dialog;
  HWND hwnd = dialog.create(GetModuleHandleW(nullptr), IDD_TEST_PLAIN, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // The edit control's own, from its creation.
  dialog.commands.clear();
  dialog.rawMessages.clear();
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(1, 0), 0);
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(2, EN_CHANGE), 0);
  EXPECT_EQ(dialog.commands, (std::vector<std::pair<int, int>>{{1, 0}, {2, EN_CHANGE}}));
  NMHDR handled{hwnd, 9, 5};
  NMHDR unhandled{hwnd, 9, 6};
  EXPECT_EQ(SendMessageW(hwnd, WM_NOTIFY, 9, reinterpret_cast<LPARAM>(&handled)), 77)
      << "the handler's answer";
  EXPECT_EQ(SendMessageW(hwnd, WM_NOTIFY, 9, reinterpret_cast<LPARAM>(&unhandled)), 0)
      << "the default answer of a notification left unhandled";
  EXPECT_EQ(dialog.notifications, (std::vector<UINT>{5, 6}));
  EXPECT_EQ(dialog.rawMessages, (std::vector<UINT>{WM_COMMAND, WM_NOTIFY}))
      << "only the unhandled command and notification reach onMessage";
  dialog.destroy();
}

TEST(Dialog, MissingTemplateGivesNoWindow) {
  TestDialog dialog;
  EXPECT_EQ(dialog.create(GetModuleHandleW(nullptr), 4321, nullptr), nullptr);
  EXPECT_EQ(dialog.runModal(GetModuleHandleW(nullptr), 4321, nullptr), -1);
}

TEST(Dialog, ModalRunsItsOwnLoopUntilEndModal) {
  TestDialog dialog;
  dialog.endAtInit = true;
  EXPECT_EQ(dialog.runModal(GetModuleHandleW(nullptr), IDD_TEST_PLAIN, nullptr), 42);
  EXPECT_EQ(dialog.hwnd(), nullptr);
}

TEST(ControlSubclass, AlternateMapSeesTheControlsMessagesFirst) {
  TestDialog dialog;
  HWND hwnd = dialog.create(GetModuleHandleW(nullptr), IDD_TEST_PLAIN, nullptr);
  ASSERT_NE(hwnd, nullptr);
  HWND edit = dialog.item(IDC_TEST_EDIT);
  ASSERT_EQ(dialog.editSubclass_.hwnd(), edit);

  SendMessageW(edit, WM_CHAR, L'a', 0);
  SendMessageW(edit, WM_CHAR, L'x', 0);
  SendMessageW(edit, WM_CHAR, L'b', 0);
  EXPECT_EQ(winui::windowText(edit), u"ab");
  EXPECT_GE(std::count(dialog.editMessages.begin(), dialog.editMessages.end(), WM_CHAR), 3);
}

TEST(ControlSubclass, RemovedWhenTheControlIsDestroyed) {
  TestDialog dialog;
  HWND hwnd = dialog.create(GetModuleHandleW(nullptr), IDD_TEST_PLAIN, nullptr);
  ASSERT_NE(hwnd, nullptr);
  HWND edit = dialog.item(IDC_TEST_EDIT);
  DestroyWindow(edit);
  EXPECT_EQ(dialog.editSubclass_.hwnd(), nullptr);
  // The procedure is gone from the control: nothing after WM_NCDESTROY.
  EXPECT_EQ(std::count(dialog.editMessages.begin(), dialog.editMessages.end(), WM_NCDESTROY), 0);
  const std::size_t seen = dialog.editMessages.size();
  dialog.destroy();
  EXPECT_EQ(dialog.editMessages.size(), seen);
}

TEST(ControlSubclass, DetachRestoresTheControlsOwnProcessing) {
  TestDialog dialog;
  HWND hwnd = dialog.create(GetModuleHandleW(nullptr), IDD_TEST_PLAIN, nullptr);
  ASSERT_NE(hwnd, nullptr);
  HWND edit = dialog.item(IDC_TEST_EDIT);
  dialog.editSubclass_.detach();
  SendMessageW(edit, WM_CHAR, L'x', 0);
  EXPECT_EQ(winui::windowText(edit), u"x");
}

}  // namespace
