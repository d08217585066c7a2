// Moves and sizes a dialog's controls with its client area. Each control has
// anchors; a control keeps whatever position and size it has in the
// directions it is not anchored in, so code may size it there itself.
#ifndef WINUI_DIALOG_RESIZE_H
#define WINUI_DIALOG_RESIZE_H

#include <windows.h>

#include <vector>

namespace winui {

enum Anchor : unsigned {
  kMoveX = 1,  // follows the right edge
  kSizeX = 2,  // grows with the width
  kMoveY = 4,  // follows the bottom edge
  kSizeY = 8,  // grows with the height
};

struct ResizeRule {
  int controlId;
  unsigned anchors;
};

class DialogResize {
 public:
  // Records the client size and the controls' rectangles as the reference,
  // and forces forceStyle onto the dialog (a sizing frame needs
  // WS_THICKFRAME; WS_CLIPCHILDREN keeps the resize from flickering).
  void init(HWND dialog, std::vector<ResizeRule> rules,
            DWORD forceStyle = WS_CLIPCHILDREN | WS_THICKFRAME);

  // Takes the current client size and the controls' current rectangles as
  // the new reference: after the dialog manager has scaled the controls for
  // a new DPI, the rectangles recorded at the old one would undo that.
  void retakeReference();

  // Lays the controls out for the dialog's current client size; for WM_SIZE.
  void onSize();

  // From now on the dialog cannot be made smaller than it is: a dialog laid
  // out for its template size has no sensible layout below it.
  void keepCurrentSizeAsMinimum();

  // For the dialog's default message branch: acts on WM_SIZE and, once a
  // minimum is kept, answers WM_GETMINMAXINFO; never consumes.
  void onMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  struct Item {
    int controlId;
    unsigned anchors;
    RECT reference;
  };
  HWND dialog_ = nullptr;
  SIZE referenceClient_{};
  SIZE minimum_{};  // of the window; none while cx is 0
  std::vector<Item> items_;
};

}  // namespace winui

#endif
