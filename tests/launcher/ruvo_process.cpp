#include "tests/launcher/ruvo_process.h"
#include "launcher/resources/resource.h"

#include <commctrl.h>

namespace e2e {

namespace {

constexpr int kEditId = IDC_LAUNCHER_EDIT;
constexpr int kListId = IDC_LAUNCHER_LIST;
constexpr WORD kExitCommand = ID_APP_EXIT;
// The static control of a message box that holds its text.
constexpr int kBoxTextId = 0xFFFF;

// Carries the search through the LPARAM of EnumWindows; found points to the caller's vector, which
// must outlive the enumeration.
struct EnumState {
  DWORD process;
  std::vector<HWND>* found;
};

BOOL CALLBACK collect(HWND window, LPARAM data) {
  auto* state = reinterpret_cast<EnumState*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == state->process) state->found->push_back(window);
  // TRUE keeps the enumeration going, so a process with several windows yields them all.
  return TRUE;
}

std::wstring className(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// WM_GETTEXT is used because GetWindowText can't read a control in another process. Text beyond
// 1023 characters is cut, and a window that doesn't answer within 5 seconds gives an empty string.
std::wstring textOf(HWND window) {
  wchar_t buffer[1024] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_BLOCK, 5000,
                      nullptr);
  return buffer;
}

}  // namespace

std::wstring userName() {
  wchar_t name[257] = {};
  DWORD size = 257;
  if (!GetUserNameW(name, &size)) return {};
  return name;
}

RuvoProcess::~RuvoProcess() {
  if (info_.hProcess == nullptr) return;
  if (running()) {
    TerminateProcess(info_.hProcess, 99);
    // Termination is asynchronous, so this gives the process time to be gone before the destructor
    // returns.
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hProcess);
  CloseHandle(info_.hThread);
}

bool RuvoProcess::start(const std::wstring& exe, const std::wstring& folder, WORD show) {
  std::wstring line = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  if (show != SW_SHOWDEFAULT) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
  }
  return CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &info_) != FALSE;
}

std::vector<HWND> RuvoProcess::topLevelWindows() const {
  std::vector<HWND> found;
  EnumState state{info_.dwProcessId, &found};
  EnumWindows(collect, reinterpret_cast<LPARAM>(&state));
  return found;
}

bool RuvoProcess::waitForWindow(DWORD timeoutMs) {
  return waitUntil(
      [this] {
        for (HWND window : topLevelWindows()) {
          // Message boxes share the dialog class #32770, so the list control is what tells the
          // main window apart; findBox applies the opposite test.
          if (className(window) != L"#32770" || GetDlgItem(window, kListId) == nullptr) continue;
          window_ = window;
          edit_ = GetDlgItem(window, kEditId);
          list_ = GetDlgItem(window, kListId);
          return true;
        }
        return false;
      },
      timeoutMs);
}

HWND RuvoProcess::findBox(const std::wstring& caption) const {
  for (HWND window : topLevelWindows()) {
    if (className(window) != L"#32770" || GetDlgItem(window, kListId) != nullptr) continue;
    if (!IsWindowVisible(window) || textOf(window) != caption) continue;
    return window;
  }
  return nullptr;
}

// Returns null if no visible box with this exact caption turns up in time.
HWND RuvoProcess::waitForBox(const std::wstring& caption, DWORD timeoutMs) const {
  HWND box = nullptr;
  waitUntil([&] { return (box = findBox(caption)) != nullptr; }, timeoutMs);
  return box;
}

std::wstring RuvoProcess::boxText(HWND box) { return textOf(GetDlgItem(box, kBoxTextId)); }

void RuvoProcess::closeBox(HWND box, int button) {
  // Posted, so the caller doesn't wait for whatever the launcher does once the box closes.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

// Replaces the whole edit text. Windows copies the WM_SETTEXT string across processes, so no
// remote buffer is needed here, unlike in rows.
void RuvoProcess::type(const std::wstring& text) const {
  SendMessageTimeoutW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_BLOCK,
                      10000, nullptr);
}

void RuvoProcess::postKey(UINT virtualKey) const {
  // Bits 16 to 23 of a key message hold the scan code, and bits 30 and 31 mark a release. For
  // Enter, scan code 0x1C, the values are 0x001C0001 down and 0xC01C0001 up.
  const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  PostMessageW(edit_, WM_KEYDOWN, virtualKey, 1 | (static_cast<LPARAM>(scan) << 16));
  PostMessageW(edit_, WM_KEYUP, virtualKey,
               1 | (static_cast<LPARAM>(scan) << 16) | (LPARAM{3} << 30));
}

void RuvoProcess::command(WORD id) const {
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

std::wstring RuvoProcess::caption() const { return textOf(window_); }

std::vector<std::wstring> RuvoProcess::rows() const {
  std::vector<std::wstring> result;
  const LRESULT count = SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0);
  if (count <= 0) return result;
  // The list view writes the text into the launcher's memory: the request
  // and its buffer live there.
  constexpr SIZE_T kChars = 260;
  // One block holds the LVITEMW followed by its text. The structure contains pointers, so the test
  // and the launcher must have the same bitness.
  const SIZE_T size = sizeof(LVITEMW) + kChars * sizeof(wchar_t);
  void* remote = VirtualAllocEx(info_.hProcess, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  if (remote == nullptr) return result;
  auto* remoteText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + sizeof(LVITEMW));
  for (LRESULT row = 0; row < count; ++row) {
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = remoteText;
    item.cchTextMax = static_cast<int>(kChars);
    wchar_t text[kChars] = {};
    if (WriteProcessMemory(info_.hProcess, remote, &item, sizeof(item), nullptr) &&
        SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(remote)) >= 0 &&
        ReadProcessMemory(info_.hProcess, remoteText, text, sizeof(text) - sizeof(wchar_t),
                          nullptr)) {
      result.emplace_back(text);
    } else {
      // An empty entry keeps later indexes in step with the list's row numbers.
      result.emplace_back();
    }
  }
  VirtualFreeEx(info_.hProcess, remote, 0, MEM_RELEASE);
  return result;
}

int RuvoProcess::selectedRow() const {
  return static_cast<int>(
      SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
}

RECT RuvoProcess::windowRect() const {
  RECT rect{};
  GetWindowRect(window_, &rect);
  return rect;
}

RECT RuvoProcess::listClientRect() const {
  RECT rect{};
  GetClientRect(list_, &rect);
  return rect;
}

// Needs the handle found by waitForWindow, and returns false at once without it. A false result
// after that means the process didn't end in time.
bool RuvoProcess::exit(DWORD timeoutMs) {
  if (window_ == nullptr) return false;
  command(kExitCommand);
  return waitForExit(timeoutMs);
}

bool RuvoProcess::waitForExit(DWORD timeoutMs) {
  return WaitForSingleObject(info_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

DWORD RuvoProcess::exitCode() const {
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

bool RuvoProcess::running() const { return exitCode() == STILL_ACTIVE; }

}  // namespace e2e
