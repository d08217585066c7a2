// The bars of a frame window: a rebar holding a toolbar, and a status bar
// that shows the menu prompts and the toolbar's tooltips from the string
// table. A string resource with the command's number holds both texts: the
// prompt, then after "\n" the tooltip.
#ifndef WINUI_FRAME_BARS_H
#define WINUI_FRAME_BARS_H

#include <windows.h>

#include <string>
#include <vector>

namespace winui {

class FrameBars {
 public:
  static constexpr int kSeparator = 0;

  // The rebar with a toolbar band of 16 x 15 buttons from bitmap
  // bitmapId, one image per command in order (kSeparator for a gap), and
  // the status bar showing idleText. False when a bar cannot be created.
  bool create(HWND frame, HINSTANCE instance, int bitmapId, const std::vector<int>& commands,
              const std::u16string& idleText);

  HWND rebar() const { return rebar_; }
  HWND toolbar() const { return toolbar_; }
  HWND statusBar() const { return status_; }

  void showToolbar(bool show);
  bool toolbarShown() const { return toolbarShown_; }
  // Shown without being activated, or hidden.
  void showStatusBar(bool show);
  bool statusBarShown() const;

  // The status text (outside menus).
  void setStatus(const std::u16string& text);
  const std::u16string& status() const { return statusText_; }
  // The prompt shown while a menu is open (empty for none).
  const std::u16string& menuPrompt() const { return prompt_; }

  // Lays the bars out for the frame's client size and returns the rectangle
  // left between them.
  RECT layout();

  // For the frame's message handling: menu prompts (WM_MENUSELECT,
  // WM_EXITMENULOOP) and toolbar tooltips (TTN_GETDISPINFOW). Never
  // consumes anything else; true when the message was answered.
  bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // The parts of a command's string: the prompt before "\n", the tooltip
  // after it.
  static std::u16string promptPart(const std::u16string& text);
  static std::u16string tooltipPart(const std::u16string& text);

 private:
  HWND frame_ = nullptr;
  HINSTANCE instance_ = nullptr;
  HWND rebar_ = nullptr;
  HWND toolbar_ = nullptr;
  HWND status_ = nullptr;
  bool toolbarShown_ = true;
  std::u16string statusText_;
  std::u16string prompt_;
  std::wstring tooltip_;
};

}  // namespace winui

#endif
