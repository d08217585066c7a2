// Every text of every dialog of both programs fits its control: each dialog
// template of Ruvo.exe and RuvoKeyEdit.exe (the add-command dialog, the
// settings sheet's pages, the keyword manager's view with its edit labels,
// its dialogs) is created as the program creates it, under the program's
// own manifest, and every static text, check box, radio button and group
// box is measured in the font the control draws with. A text wider or
// taller than the room its control leaves for it is drawn cut off.
//
// Under Wine the measure is only as good as the fonts: the test prefix draws
// the dialogs' Japanese system fonts with the IPA fonts of the same kind
// (scripts/wine-run), proportional where Windows' are proportional. They
// are not Windows' fonts, so a text that fits here by a pixel or two may
// still be cut there; a text cut here is cut on Windows as well, near
// enough.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "utility/system/version_info.h"
#include "utility/win32/wide_text.h"

namespace {

std::wstring wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// For the failure messages, which GoogleTest writes as bytes.
std::string utf8(const std::u16string& text) {
  const std::wstring source = wide(text);
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, source.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, source.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  bytes.resize(bytes.size() - 1);
  return bytes;
}

std::wstring nativePath(std::u16string path) {
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return wide(path);
}

struct Program {
  const char16_t* name;
  const char16_t* path;
  // Dialogs the program must have, so that a build without its resources
  // cannot pass by measuring nothing.
  std::set<int> expectedDialogs;
};

// A text a program puts into a control when the dialog opens, in place of
// the template's.
struct RuntimeText {
  const char16_t* program;
  int dialog;
  int control;
  std::u16string text;
};

// The About box of the keyword manager names the program and the file
// version of its version resource.
std::u16string aboutText(const std::u16string& path) {
  const tansy::VersionInfo info(path);
  return u"RuvoKeyEdit Version " + info.queryString(info.translationText(0), u"FileVersion");
}

std::u16string windowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return tansy::win32::fromWide(text);
}

std::u16string className(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return tansy::win32::fromWide(name);
}

bool sameClass(const std::u16string& name, const char16_t* expected) {
  return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(name.c_str()), -1,
                              reinterpret_cast<const wchar_t*>(expected), -1, TRUE) == CSTR_EQUAL;
}

INT_PTR CALLBACK plainDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// What a text needs and what its control gives it, in pixels.
struct Fit {
  SIZE needed{};
  SIZE room{};
  bool fits() const { return needed.cx <= room.cx && needed.cy <= room.cy; }
};

// The text as the control draws it: DrawText with the control's font and
// the flags the control uses, so that "&" prefixes, line breaks and, for
// wrapping statics, the breaking of a long line count as they show.
SIZE drawnExtent(HWND control, const std::u16string& text, UINT flags, LONG width) {
  HDC dc = GetDC(control);
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT rect{0, 0, width, 0};
  DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()), -1, &rect, flags | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// Half the width of "0" in the control's font: the gap the button control
// leaves between the box of a check box or radio button and its text.
LONG checkTextGap(HWND control) {
  HDC dc = GetDC(control);
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  INT zero = 0;
  GetCharWidth32W(dc, L'0', L'0', &zero);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return zero / 2;
}

// False: the control draws no text of the kinds measured (icons, frames,
// push buttons, other classes).
bool measure(HWND control, const std::u16string& text, Fit& fit) {
  RECT client{};
  GetClientRect(control, &client);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  const std::u16string kind = className(control);
  const UINT prefix = (style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0;
  if (sameClass(kind, u"Static")) {
    const LONG type = style & SS_TYPEMASK;
    if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
      // These wrap: a line too long for the control goes on in a next line,
      // which may have no room. Where the wrapped text does not fit either,
      // what it needs is told on one line, which is what widening has to
      // make room for.
      fit.room = SIZE{client.right, client.bottom};
      fit.needed = drawnExtent(control, text, DT_WORDBREAK | DT_EXPANDTABS | prefix, client.right);
      if (!fit.fits())
        fit.needed = drawnExtent(control, text, DT_EXPANDTABS | prefix, client.right);
      return true;
    }
    if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) {
      fit.room = SIZE{client.right, client.bottom};
      fit.needed = drawnExtent(control, text, DT_EXPANDTABS | prefix, client.right);
      return true;
    }
    return false;  // icons, bitmaps, frames
  }
  if (!sameClass(kind, u"Button")) return false;
  const LONG type = style & BS_TYPEMASK;
  const UINT lines = (style & BS_MULTILINE) != 0 ? DT_WORDBREAK : DT_SINGLELINE;
  switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
      if ((style & BS_PUSHLIKE) != 0) return false;
      const LONG box = GetSystemMetrics(SM_CXMENUCHECK) + checkTextGap(control);
      fit.room = SIZE{client.right - box, client.bottom};
      fit.needed = drawnExtent(control, text, lines, fit.room.cx);
      return true;
    }
    case BS_GROUPBOX: {
      // The caption sits in a gap of the frame, inset from both ends by
      // about a character; the frame's top runs through its middle.
      HDC dc = GetDC(control);
      const int margin = MulDiv(7, GetDeviceCaps(dc, LOGPIXELSX), 96);
      ReleaseDC(control, dc);
      fit.room = SIZE{client.right - 2 * margin, client.bottom};
      fit.needed = drawnExtent(control, text, DT_SINGLELINE, fit.room.cx);
      return true;
    }
    default:
      return false;  // push buttons
  }
}

std::string dialogName(HWND dialog, int id) {
  const std::u16string caption = windowText(dialog);
  return "dialog " + std::to_string(id) + (caption.empty() ? "" : " \"" + utf8(caption) + "\"");
}

BOOL CALLBACK collectDialogId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR ids) {
  if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<int>*>(ids)->push_back(LOWORD(name));
  return TRUE;
}

// The ids of the module's dialog templates.
std::vector<int> dialogIds(HMODULE module) {
  std::vector<int> ids;
  EnumResourceNamesW(module, RT_DIALOG, collectDialogId, reinterpret_cast<LONG_PTR>(&ids));
  return ids;
}

// The program's manifest in force while its dialogs are made: it asks for
// common controls 6, whose buttons and statics are the ones it shows.
class ProgramContext {
 public:
  explicit ProgramContext(const std::wstring& path) {
    ACTCTXW context{};
    context.cbSize = sizeof(context);
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = path.c_str();
    context.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    handle_ = CreateActCtxW(&context);
    if (handle_ != INVALID_HANDLE_VALUE) ActivateActCtx(handle_, &cookie_);
  }
  ~ProgramContext() {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    DeactivateActCtx(0, cookie_);
    ReleaseActCtx(handle_);
  }
  ProgramContext(const ProgramContext&) = delete;
  ProgramContext& operator=(const ProgramContext&) = delete;
  bool active() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  ULONG_PTR cookie_ = 0;
};

TEST(DialogTextFitTest, EveryTextOfEveryDialogFitsItsControl) {
  const std::vector<Program> programs = {
      {u"Ruvo.exe", RUVO_EXE, {106, 207, 209, 210}},
      {u"RuvoKeyEdit.exe", KM_EXE, {100, 129}},
  };
  const std::vector<RuntimeText> runtimeTexts = {
      {u"RuvoKeyEdit.exe", 100, 1016, aboutText(KM_EXE)},
  };

  // The parent of the templates that are child windows (the pages and the
  // keyword manager's view), the owner of the others.
  HWND parent = CreateWindowExW(0, L"Static", L"", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, parent);

  for (const Program& program : programs) {
    const std::string name = utf8(program.name);
    const std::wstring path = nativePath(program.path);
    ProgramContext context(path);
    ASSERT_TRUE(context.active()) << "the manifest of " << name << " cannot be used";
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, module) << name << " cannot be loaded";
    const std::vector<int> ids = dialogIds(module);
    for (int expected : program.expectedDialogs) {
      EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), expected))
          << name << " has no dialog " << expected;
    }

    int measured = 0;
    for (int id : ids) {
      HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
      const auto* templ =
          static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found)));
      HWND dialog =
          CreateDialogIndirectParamW(GetModuleHandleW(nullptr), templ, parent, plainDialog, 0);
      if (dialog == nullptr) {
        ADD_FAILURE() << name << ": dialog " << id << " cannot be created";
        continue;
      }
      for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr;
           control = GetWindow(control, GW_HWNDNEXT)) {
        const int controlId = GetDlgCtrlID(control);
        std::u16string text = windowText(control);
        for (const RuntimeText& runtime : runtimeTexts) {
          if (std::u16string(runtime.program) == program.name && runtime.dialog == id &&
              runtime.control == controlId) {
            text = runtime.text;
          }
        }
        Fit fit;
        if (text.empty() || !measure(control, text, fit)) continue;
        ++measured;
        EXPECT_TRUE(fit.fits()) << name << ", " << dialogName(dialog, id) << ", control "
                                << controlId << " \"" << utf8(text) << "\": the text needs "
                                << fit.needed.cx << "x" << fit.needed.cy
                                << " pixels, the control has room for " << fit.room.cx << "x"
                                << fit.room.cy;
      }
      DestroyWindow(dialog);
    }
    EXPECT_GT(measured, 0) << name << ": no text was measured";
    FreeLibrary(module);
  }
  DestroyWindow(parent);
}

}  // namespace
