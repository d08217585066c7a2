#include "winui/frame_bars.h"

#include <commctrl.h>

#include "winui/text.h"

namespace winui {

namespace {

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;

}  // namespace

std::u16string FrameBars::promptPart(const std::u16string& text) {
  const std::size_t newline = text.find(u'\n');
  return newline == std::u16string::npos ? text : text.substr(0, newline);
}

std::u16string FrameBars::tooltipPart(const std::u16string& text) {
  const std::size_t newline = text.find(u'\n');
  return newline == std::u16string::npos ? std::u16string() : text.substr(newline + 1);
}

bool FrameBars::create(HWND frame, HINSTANCE instance, int bitmapId,
                       const std::vector<int>& commands, const std::u16string& idleText) {
  frame_ = frame;
  instance_ = instance;
  rebar_ = CreateWindowExW(WS_EX_TOOLWINDOW, REBARCLASSNAMEW, nullptr,
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                               RBS_VARHEIGHT | RBS_BANDBORDERS | CCS_NODIVIDER | CCS_TOP,
                           0, 0, 0, 0, frame, nullptr, instance, nullptr);
  if (rebar_ == nullptr) return false;
  REBARINFO info{};
  info.cbSize = sizeof(info);
  SendMessageW(rebar_, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));

  toolbar_ =
      CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                          CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN,
                      0, 0, 0, 0, rebar_, nullptr, instance, nullptr);
  if (toolbar_ == nullptr) return false;
  SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(toolbar_, TB_SETBITMAPSIZE, 0, MAKELPARAM(kButtonWidth, kButtonHeight));
  int images = 0;
  for (int command : commands) images += command != kSeparator ? 1 : 0;
  TBADDBITMAP bitmap{instance, static_cast<UINT_PTR>(bitmapId)};
  SendMessageW(toolbar_, TB_ADDBITMAP, images, reinterpret_cast<LPARAM>(&bitmap));
  std::vector<TBBUTTON> buttons;
  int image = 0;
  for (int command : commands) {
    TBBUTTON button{};
    if (command == kSeparator) {
      button.fsStyle = BTNS_SEP;
    } else {
      button.iBitmap = image++;
      button.idCommand = command;
      button.fsState = TBSTATE_ENABLED;
      button.fsStyle = BTNS_BUTTON;
    }
    buttons.push_back(button);
  }
  SendMessageW(toolbar_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
  // The tooltips ask their owner, the frame, for the texts.
  HWND tips = reinterpret_cast<HWND>(SendMessageW(toolbar_, TB_GETTOOLTIPS, 0, 0));
  if (tips != nullptr) SetWindowLongPtrW(tips, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(frame));

  SIZE size{};
  SendMessageW(toolbar_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
  REBARBANDINFOW band{};
  band.cbSize = sizeof(band);
  band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_SIZE | RBBIM_ID;
  band.fStyle = RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS;
  band.hwndChild = toolbar_;
  band.cxMinChild = size.cx;
  band.cyMinChild = size.cy;
  band.cx = size.cx;
  band.wID = 1;
  SendMessageW(rebar_, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));

  status_ = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr,
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP, 0, 0, 0, 0,
                            frame, nullptr, instance, nullptr);
  if (status_ == nullptr) return false;
  setStatus(idleText);
  return true;
}

void FrameBars::showToolbar(bool show) {
  toolbarShown_ = show;
  if (rebar_ != nullptr) SendMessageW(rebar_, RB_SHOWBAND, 0, show ? TRUE : FALSE);
  // A rebar without visible bands keeps its height; hide it with its band.
  if (rebar_ != nullptr) ShowWindow(rebar_, show ? SW_SHOWNA : SW_HIDE);
}

void FrameBars::showStatusBar(bool show) {
  if (status_ != nullptr) ShowWindow(status_, show ? SW_SHOWNA : SW_HIDE);
}

bool FrameBars::statusBarShown() const {
  return status_ != nullptr && (GetWindowLongPtrW(status_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void FrameBars::setStatus(const std::u16string& text) {
  statusText_ = text;
  if (status_ != nullptr)
    SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(wide(statusText_)));
}

RECT FrameBars::layout() {
  RECT client{};
  GetClientRect(frame_, &client);
  if (rebar_ != nullptr && toolbarShown_) {
    SendMessageW(rebar_, WM_SIZE, 0, 0);
    RECT bar{};
    GetWindowRect(rebar_, &bar);
    client.top += bar.bottom - bar.top;
  }
  if (status_ != nullptr && statusBarShown()) {
    SendMessageW(status_, WM_SIZE, 0, 0);
    RECT bar{};
    GetWindowRect(status_, &bar);
    client.bottom -= bar.bottom - bar.top;
  }
  if (client.bottom < client.top) client.bottom = client.top;
  return client;
}

bool FrameBars::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_MENUSELECT: {
      if (status_ == nullptr) return false;
      const UINT flags = HIWORD(wParam);
      // The menu closed (0xFFFF and no menu): back to the status text.
      if (flags == 0xFFFF && lParam == 0) {
        prompt_.clear();
        SendMessageW(status_, SB_SIMPLE, FALSE, 0);
        return false;
      }
      prompt_.clear();
      if (!(flags & (MF_POPUP | MF_SEPARATOR)))
        prompt_ = promptPart(loadString(instance_, LOWORD(wParam)));
      SendMessageW(status_, SB_SIMPLE, TRUE, 0);
      SendMessageW(status_, SB_SETTEXTW, SB_SIMPLEID | SBT_NOBORDERS,
                   reinterpret_cast<LPARAM>(wide(prompt_)));
      return false;
    }
    case WM_EXITMENULOOP:
      prompt_.clear();
      if (status_ != nullptr) SendMessageW(status_, SB_SIMPLE, FALSE, 0);
      return false;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->code != TTN_GETDISPINFOW) return false;
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
      if (info->uFlags & TTF_IDISHWND) return false;
      const std::u16string tip =
          tooltipPart(loadString(instance_, static_cast<UINT>(header->idFrom)));
      tooltip_.assign(reinterpret_cast<const wchar_t*>(tip.data()), tip.size());
      info->lpszText = const_cast<wchar_t*>(tooltip_.c_str());
      info->hinst = nullptr;
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace winui
