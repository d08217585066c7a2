// The real RuvoKeyEdit.exe, started from a private install folder with and
// without "DB_Filters", seen from outside through its windows.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "command_db/command_list_writer.h"
#include "tests/support/temp_dir.h"
#include "utility/stream/memory_stream.h"
#include "utility/file/path.h"

namespace {

// Deadlines, not delays: every wait polls and ends as soon as it can.
constexpr DWORD kDeadlineMs = 30000;

std::wstring native(const std::u16string& path) {
  const std::u16string backslashed = tansy::backslashPath(path);
  return std::wstring(reinterpret_cast<const wchar_t*>(backslashed.c_str()));
}

bool waitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    if (GetTickCount() - start > timeoutMs) return done();
    Sleep(10);
  }
}

struct Search {
  DWORD process;
  std::wstring className;
  std::wstring caption;
  HWND found = nullptr;
};

BOOL CALLBACK matchWindow(HWND w, LPARAM data) {
  auto* s = reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner != s->process || !IsWindowVisible(w)) return TRUE;
  wchar_t text[256] = {};
  if (!s->className.empty()) {
    GetClassNameW(w, text, 256);
    if (s->className != text) return TRUE;
  }
  if (!s->caption.empty()) {
    GetWindowTextW(w, text, 256);
    if (s->caption != text) return TRUE;
  }
  s->found = w;
  return FALSE;
}

// A visible top-level window of the process with that class or caption.
HWND findWindow(DWORD process, const std::wstring& className, const std::wstring& caption) {
  Search search{process, className, caption};
  EnumWindows(matchWindow,
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Three commands as the editor writes them.
std::string databaseBytes() {
  CommandList list;
  list.commands = {{u"notepad", u"C:/windows/notepad.exe", u"", u"メモ帳"},
                   {u"calc", u"C:/windows/system32/calc.exe", u"", u"電卓"},
                   {u"web", u"https://example.com/", u"", u""}};
  list.history = {{u"no", 0, 1000000000u}};
  tansy::MemoryOutputStream out;
  writeCommandList(list, out);
  return out.bytes();
}

class KeywordManagerProcessTest : public ::testing::Test {
 protected:
  void install(bool withFilters) {
    ASSERT_TRUE(CopyFileW(native(tansy::normalizePath(KM_EXE)).c_str(), native(dir.file(u"RuvoKeyEdit.exe")).c_str(),
                          FALSE));
    if (withFilters) {
      CreateDirectoryW(native(dir.file(u"DB_Filters")).c_str(), nullptr);
      ASSERT_TRUE(CopyFileW(native(tansy::normalizePath(KM_LINTEL_PATH)).c_str(),
                            native(dir.file(u"DB_Filters/Lintel.dll")).c_str(), FALSE));
    }
  }
  void startProcess() {
    std::wstring commandLine = L"\"" + native(dir.file(u"RuvoKeyEdit.exe")) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    ASSERT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                               native(dir.path()).c_str(), &startup, &info));
    ASSERT_TRUE(waitUntil([&] { return (frame = findWindow(info.dwProcessId, L"RuvoKeyEditFrame", L"")) != nullptr; },
                          kDeadlineMs));
  }
  // The filter list dialog's row count.
  int filterRows() {
    PostMessageW(frame, WM_COMMAND, 209, 0);
    HWND dialog = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (dialog = findWindow(info.dwProcessId, L"", L"使用可能データ変換フィルタ")) != nullptr; },
                          kDeadlineMs));
    if (dialog == nullptr) return -1;
    const int rows = ListView_GetItemCount(GetDlgItem(dialog, 1001));
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kDeadlineMs));
    return rows;
  }
  DWORD closeAndWait() {
    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, kDeadlineMs));
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
  }
  void TearDown() override {
    if (info.hProcess != nullptr) {
      if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info.hProcess, 99);
      CloseHandle(info.hProcess);
      CloseHandle(info.hThread);
    }
  }

  test_support::TempDir dir;
  PROCESS_INFORMATION info{};
  HWND frame = nullptr;
};

TEST_F(KeywordManagerProcessTest, StartsWithTheFilterLibraryAndEndsWithExitCodeOne) {
  install(true);
  startProcess();
  wchar_t title[64] = {};
  GetWindowTextW(frame, title, 64);
  EXPECT_EQ(std::wstring(L"RuvoKeyEdit"), title);
  EXPECT_EQ(7, filterRows());
  EXPECT_EQ(1u, closeAndWait());
}

// The open command's real file dialog: a ver 1.0 file typed into it is read
// with detection ("すべてのファイル形式" is the first choice without a file).
TEST_F(KeywordManagerProcessTest, OpensADatabaseThroughTheOpenDialog) {
  install(true);
  const std::string database = databaseBytes();
  dir.writeFile(u"DB.ruvo_bin_10", database);
  startProcess();
  PostMessageW(frame, WM_COMMAND, 57601, 0);
  HWND dialog = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (dialog = findWindow(info.dwProcessId, L"#32770", L"")) != nullptr; },
                        kDeadlineMs));
  // The dialog's file-name box.
  ASSERT_TRUE(waitUntil([&] { return GetDlgItem(dialog, 1148) != nullptr; }, kDeadlineMs));
  SetDlgItemTextW(dialog, 1148, native(dir.file(u"DB.ruvo_bin_10")).c_str());
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  HWND list = nullptr;
  EXPECT_TRUE(waitUntil(
      [&] {
        HWND view = FindWindowExW(frame, nullptr, L"#32770", nullptr);
        list = view != nullptr ? GetDlgItem(view, 1001) : nullptr;
        return list != nullptr && ListView_GetItemCount(list) == 3;
      },
      kDeadlineMs));
  EXPECT_EQ(1u, closeAndWait());
  // Nothing was changed, nothing written.
  EXPECT_EQ(database, test_support::TempDir::readFile(dir.file(u"DB.ruvo_bin_10")));
}

TEST_F(KeywordManagerProcessTest, StartsWithoutFilters) {
  install(false);
  startProcess();
  EXPECT_EQ(0, filterRows());
  EXPECT_EQ(1u, closeAndWait());
}

}  // namespace
