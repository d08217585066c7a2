// Another program with a file dialog open, for the hand-over tests.
//   file_dialog_standin open FOLDER REPORT   the system's Open dialog in FOLDER;
//                                             every folder it changes to is
//                                             appended to REPORT as a line
//   file_dialog_standin combo REPORT        a dialog with the controls of an
//   file_dialog_standin edit REPORT         Explorer-style (combo) or older
//                                             (edit) file dialog; each OK
//                                             appends the name field's text
//   file_dialog_standin hung                the older layout, then the
//                                             program stops answering
// REPORT is UTF-16 text, one line per event. The program runs until it is
// ended.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <string>
#include <vector>

namespace {

std::wstring reportPath;

void report(const std::wstring& line) {
  HANDLE file = CreateFileW(reportPath.c_str(), FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::wstring text = line + L"\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written,
            nullptr);
  CloseHandle(file);
}

UINT_PTR CALLBACK openHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const OFNOTIFYW*>(lParam);
    if (header->hdr.code == CDN_FOLDERCHANGE) {
      wchar_t folder[MAX_PATH * 2] = {};
      SendMessageW(GetParent(hook), CDM_GETFOLDERPATH, MAX_PATH * 2,
                   reinterpret_cast<LPARAM>(folder));
      report(L"folder " + std::wstring(folder));
    }
  }
  return 0;
}

int runOpenDialog(const std::wstring& folder) {
  wchar_t file[MAX_PATH * 2] = L"keep.txt";
  OPENFILENAMEW open{};
  open.lStructSize = sizeof(open);
  open.lpstrFile = file;
  open.nMaxFile = MAX_PATH * 2;
  open.lpstrInitialDir = folder.c_str();
  open.lpstrTitle = L"Standin Open";
  open.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
  open.lpfnHook = openHook;
  // Ends when the test closes the dialog or the process.
  while (GetOpenFileNameW(&open)) report(L"picked " + std::wstring(file));
  return 0;
}

// An in-memory dialog template with the given controls.
class Template {
 public:
  Template(const wchar_t* title, int width, int height) {
    align(4);
    DLGTEMPLATE header{};
    header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT;
    header.cx = static_cast<short>(width);
    header.cy = static_cast<short>(height);
    append(&header, sizeof(header));
    words({0, 0});  // no menu, the dialog class
    text(title);
    words({9});
    text(L"MS Shell Dlg");
  }
  void control(int id, const wchar_t* className, DWORD style, int x, int y, int cx, int cy) {
    align(4);
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = static_cast<short>(x);
    item.y = static_cast<short>(y);
    item.cx = static_cast<short>(cx);
    item.cy = static_cast<short>(cy);
    item.id = static_cast<WORD>(id);
    append(&item, sizeof(item));
    text(className);
    text(L"");
    words({0});
    ++reinterpret_cast<DLGTEMPLATE*>(bytes_.data())->cdit;
  }
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void align(std::size_t to) {
    while (bytes_.size() % to != 0) bytes_.push_back(0);
  }
  void append(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
  }
  void words(std::initializer_list<WORD> values) {
    for (WORD w : values) append(&w, sizeof(w));
  }
  void text(const wchar_t* s) { append(s, (wcslen(s) + 1) * sizeof(wchar_t)); }

  std::vector<unsigned char> bytes_;
};

int nameControl = 0;

INT_PTR CALLBACK fakeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetDlgItemTextW(dialog, nameControl, L"keep.txt");
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    wchar_t name[1024] = {};
    GetWindowTextW(GetDlgItem(dialog, nameControl), name, 1024);
    report(L"ok " + std::wstring(name));
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    PostQuitMessage(0);
    return TRUE;
  }
  return FALSE;
}

HWND createFake(bool comboLayout, const wchar_t* title) {
  Template dialog(title, 240, 120);
  if (comboLayout) {
    nameControl = 1148;
    dialog.control(1148, L"ComboBoxEx32", CBS_DROPDOWN | WS_TABSTOP, 10, 10, 150, 80);
    dialog.control(1120, L"ListBox", 0, 10, 30, 150, 30);
  } else {
    nameControl = 1152;
    dialog.control(1152, L"Edit", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 10, 150, 12);
  }
  dialog.control(IDOK, L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 170, 10, 50, 14);
  dialog.control(IDCANCEL, L"Button", BS_PUSHBUTTON | WS_TABSTOP, 170, 30, 50, 14);
  dialog.control(1137, L"ComboBox", CBS_DROPDOWNLIST | WS_TABSTOP, 10, 70, 150, 60);
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), nullptr, fakeProc, 0);
}

int runFake(bool comboLayout) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_USEREX_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  if (createFake(comboLayout, comboLayout ? L"Standin Combo" : L"Standin Edit") == nullptr)
    return 2;
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

int runHung() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  if (createFake(false, L"Standin Hung") == nullptr) return 2;
  // Shown and then never a message again.
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  Sleep(INFINITE);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 1;
  const std::wstring mode = argv[1];
  if (mode == L"open" && argc >= 4) {
    reportPath = argv[3];
    return runOpenDialog(argv[2]);
  }
  if ((mode == L"combo" || mode == L"edit") && argc >= 3) {
    reportPath = argv[2];
    return runFake(mode == L"combo");
  }
  if (mode == L"hung") return runHung();
  return 1;
}
