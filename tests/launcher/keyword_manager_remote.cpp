#include "tests/launcher/keyword_manager_remote.h"

#include <commctrl.h>

namespace e2e {

namespace {

struct FrameSearch {
  DWORD except;
  HWND found;
};

BOOL CALLBACK findFrame(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<FrameSearch*>(data);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->except || std::wstring(name) != L"RuvoKeyEditFrame" ||
      !IsWindowVisible(window)) {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

}  // namespace

KeywordManagerRemote::~KeywordManagerRemote() {
  if (process_ != nullptr) CloseHandle(process_);
}

bool KeywordManagerRemote::find(DWORD except) {
  FrameSearch search{except, nullptr};
  EnumWindows(findFrame, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return false;
  HWND view = FindWindowExW(search.found, nullptr, L"#32770", nullptr);
  HWND list = view != nullptr ? GetDlgItem(view, 1001) : nullptr;
  if (list == nullptr) return false;
  DWORD id = 0;
  GetWindowThreadProcessId(search.found, &id);
  if (process_ != nullptr) CloseHandle(process_);
  process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | SYNCHRONIZE |
                             PROCESS_QUERY_INFORMATION,
                         FALSE, id);
  processId_ = id;
  frame_ = search.found;
  view_ = view;
  list_ = list;
  return process_ != nullptr;
}

int KeywordManagerRemote::rowCount() const {
  return list_ != nullptr ? static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)) : -1;
}

int KeywordManagerRemote::selectedRow() const {
  return static_cast<int>(
      SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
}

std::wstring KeywordManagerRemote::cell(int row, int column) const {
  // The list writes the text into its own process's memory: the request and
  // its buffer live there.
  constexpr SIZE_T kChars = 512;
  const SIZE_T size = sizeof(LVITEMW) + kChars * sizeof(wchar_t);
  void* remote = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  if (remote == nullptr) return {};
  auto* remoteText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + sizeof(LVITEMW));
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = remoteText;
  item.cchTextMax = static_cast<int>(kChars);
  wchar_t text[kChars] = {};
  std::wstring result;
  if (WriteProcessMemory(process_, remote, &item, sizeof(item), nullptr) &&
      SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(remote)) >= 0 &&
      ReadProcessMemory(process_, remoteText, text, sizeof(text) - sizeof(wchar_t), nullptr)) {
    result = text;
  }
  VirtualFreeEx(process_, remote, 0, MEM_RELEASE);
  return result;
}

void KeywordManagerRemote::postKey(UINT key) const {
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  PostMessageW(list_, WM_KEYDOWN, key, 1 | (static_cast<LPARAM>(scan) << 16));
  PostMessageW(list_, WM_KEYUP, key, 1 | (static_cast<LPARAM>(scan) << 16) | (LPARAM{3} << 30));
}

void KeywordManagerRemote::selectFirstRow() const { postKey(VK_HOME); }

void KeywordManagerRemote::selectNextRow() const { postKey(VK_DOWN); }

std::wstring KeywordManagerRemote::editText(int id) const {
  wchar_t text[1024] = {};
  SendMessageTimeoutW(GetDlgItem(view_, id), WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text),
                      SMTO_BLOCK, 10000, nullptr);
  return text;
}

void KeywordManagerRemote::setEditText(int id, const std::wstring& text) const {
  SendMessageTimeoutW(GetDlgItem(view_, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_BLOCK, 10000, nullptr);
}

void KeywordManagerRemote::close() const { PostMessageW(frame_, WM_CLOSE, 0, 0); }

bool KeywordManagerRemote::waitForExit(DWORD timeoutMs) const {
  return process_ != nullptr && WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace e2e
