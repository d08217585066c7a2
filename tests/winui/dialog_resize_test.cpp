// Anchored controls follow the dialog's client size.
#include <gtest/gtest.h>

#include "test_dialogs.h"
#include "winui/dialog.h"
#include "winui/dialog_resize.h"

namespace {

class ResizeDialog : public winui::Dialog {
 public:
  ~ResizeDialog() override { destroy(); }
  winui::DialogResize resize;

 protected:
  // The base hands the helper the sizes from here on.
  bool onInit() override {
    resize.init(hwnd(), {{IDC_TEST_WIDE, winui::kSizeX},
                         {IDC_TEST_RIGHT, winui::kMoveX},
                         {IDC_TEST_BOTTOM, winui::kMoveY | winui::kSizeX}});
    resizeWith(resize);
    return true;
  }
};

RECT childRect(HWND dialog, int id) {
  RECT rect{};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST(DialogResize, ControlsFollowTheirAnchorsOnly) {
  ResizeDialog dialog;
  HWND hwnd = dialog.create(GetModuleHandleW(nullptr), IDD_TEST_RESIZE, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // The sizing frame and clipping are forced on.
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_CLIPCHILDREN);

  const RECT wide = childRect(hwnd, IDC_TEST_WIDE);
  const RECT right = childRect(hwnd, IDC_TEST_RIGHT);
  const RECT bottom = childRect(hwnd, IDC_TEST_BOTTOM);
  const RECT fixed = childRect(hwnd, IDC_TEST_FIXED);
  RECT window{};
  GetWindowRect(hwnd, &window);
  SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left + 60,
               window.bottom - window.top + 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  const RECT wide2 = childRect(hwnd, IDC_TEST_WIDE);
  EXPECT_EQ(wide2.left, wide.left);
  EXPECT_EQ(wide2.right, wide.right + 60);
  EXPECT_EQ(wide2.top, wide.top);
  EXPECT_EQ(wide2.bottom, wide.bottom);

  const RECT right2 = childRect(hwnd, IDC_TEST_RIGHT);
  EXPECT_EQ(right2.left, right.left + 60);
  EXPECT_EQ(right2.right, right.right + 60);
  EXPECT_EQ(right2.top, right.top);

  const RECT bottom2 = childRect(hwnd, IDC_TEST_BOTTOM);
  EXPECT_EQ(bottom2.top, bottom.top + 30);
  EXPECT_EQ(bottom2.bottom, bottom.bottom + 30);
  EXPECT_EQ(bottom2.right, bottom.right + 60);

  const RECT fixed2 = childRect(hwnd, IDC_TEST_FIXED);
  EXPECT_TRUE(EqualRect(&fixed, &fixed2));

  // Shrinking back restores the template's geometry.
  SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT right3 = childRect(hwnd, IDC_TEST_RIGHT);
  EXPECT_TRUE(EqualRect(&right, &right3));
}

TEST(DialogResize, KeepsTheSizeCodeGaveAnUnanchoredDirection) {
  ResizeDialog dialog;
  HWND hwnd = dialog.create(GetModuleHandleW(nullptr), IDD_TEST_RESIZE, nullptr);
  ASSERT_NE(hwnd, nullptr);
  HWND wide = GetDlgItem(hwnd, IDC_TEST_WIDE);
  RECT before = childRect(hwnd, IDC_TEST_WIDE);
  // Code makes the control taller; a horizontal resize must keep that.
  SetWindowPos(wide, nullptr, 0, 0, before.right - before.left, 50, SWP_NOMOVE | SWP_NOZORDER);
  RECT window{};
  GetWindowRect(hwnd, &window);
  SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left + 20, window.bottom - window.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT after = childRect(hwnd, IDC_TEST_WIDE);
  EXPECT_EQ(after.bottom - after.top, 50);
  EXPECT_EQ(after.right, before.right + 20);
}

// After a DPI change the dialog manager scales the controls; layouts from
// then on start from the scaled rectangles, not the ones taken at init.
TEST(DialogResize, LaysOutFromTheReferenceRetakenAfterScaling) {
  ResizeDialog dialog;
  HWND hwnd = dialog.create(GetModuleHandleW(nullptr), IDD_TEST_RESIZE, nullptr);
  ASSERT_NE(hwnd, nullptr);
  HWND right = GetDlgItem(hwnd, IDC_TEST_RIGHT);
  const RECT before = childRect(hwnd, IDC_TEST_RIGHT);
  const int scaledWidth = 2 * (before.right - before.left);
  // The scaling: the control twice as wide, its right edge kept.
  SetWindowPos(right, nullptr, before.right - scaledWidth, before.top, scaledWidth,
               before.bottom - before.top, SWP_NOZORDER | SWP_NOACTIVATE);
  dialog.resize.retakeReference();
  RECT window{};
  GetWindowRect(hwnd, &window);
  SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left + 30, window.bottom - window.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT after = childRect(hwnd, IDC_TEST_RIGHT);
  EXPECT_EQ(after.right - after.left, scaledWidth);
  EXPECT_EQ(after.right, before.right + 30);
}

}  // namespace
