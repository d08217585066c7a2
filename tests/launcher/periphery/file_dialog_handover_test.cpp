// The hand-over into another program's file dialog: the system's real Open
// dialog in a stand-in program, the two control layouts, the frontmost
// dialog winning, disabled dialogs passed over, a hung program, and the
// paths that cannot be handed over.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/periphery/file_dialog_handover.h"
#include "launcher/resources/resource.h"
#include "tests/launcher/periphery/modal_script.h"
#include "tests/support/temp_dir.h"
#include "utility/exception.h"
#include "utility/file/path.h"
#include "winui/text.h"

namespace {

std::wstring wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// The stand-in program with one of its modes, ended with the test.
class Standin {
 public:
  explicit Standin(const std::wstring& arguments) {
    std::wstring line = L"\"" + wide(STANDIN_EXE) + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    started_ = CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process_) != FALSE;
    if (started_) WaitForInputIdle(process_.hProcess, 5000);
  }
  ~Standin() {
    if (!started_) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
  bool started() const { return started_; }
  DWORD id() const { return process_.dwProcessId; }

  // Its visible dialog with this caption, waited for.
  HWND dialog(const wchar_t* caption, DWORD waitMs = 10000) const {
    for (DWORD began = GetTickCount(); GetTickCount() - began < waitMs; Sleep(50)) {
      HWND found = FindWindowW(L"#32770", caption);
      DWORD owner = 0;
      if (found != nullptr) GetWindowThreadProcessId(found, &owner);
      if (found != nullptr && owner == id() && IsWindowVisible(found)) return found;
    }
    return nullptr;
  }

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

std::vector<std::u16string> reportLines(const std::u16string& path) {
  std::vector<std::u16string> lines;
  std::string bytes;
  try {
    bytes = test_support::TempDir::readFile(path);
  } catch (...) {
    return lines;
  }
  const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Waits until the report holds line (the other program works on its own).
bool reportHas(const std::u16string& path, const std::u16string& line, DWORD waitMs = 5000) {
  for (DWORD began = GetTickCount(); GetTickCount() - began < waitMs; Sleep(50)) {
    for (const std::u16string& seen : reportLines(path)) {
      if (seen == line) return true;
    }
  }
  return false;
}

// The text of a control of another program: WM_GETTEXT, which the system
// carries across (GetWindowText would read only the window's caption).
std::u16string controlText(HWND control) {
  wchar_t text[1024] = {};
  SendMessageW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  return winui::fromWide(text);
}

bool sameFolder(std::u16string a, std::u16string b) {
  while (!a.empty() && a.back() == u'\\') a.pop_back();
  while (!b.empty() && b.back() == u'\\') b.pop_back();
  return CompareStringOrdinal(winui::wide(a), -1, winui::wide(b), -1, TRUE) == CSTR_EQUAL;
}

class FileDialogHandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = tansy::backslashPath(dir.path()) + u"\\選ぶ";
    CreateDirectoryW(winui::wide(folder), nullptr);
    report = dir.path() + u"/report.txt";
  }

  test_support::TempDir dir;
  std::u16string folder;
  std::u16string report;
};

TEST_F(FileDialogHandOverTest, TheSystemsOpenDialogChangesToTheFolderAndGetsTheName) {
  test_support::TempDir start;
  Standin standin(L"open \"" + wide(tansy::backslashPath(start.path())) + L"\" \"" +
                  wide(tansy::backslashPath(report)) + L"\"");
  ASSERT_TRUE(standin.started());
  HWND open = standin.dialog(L"Standin Open");
  ASSERT_NE(open, nullptr);
  HWND name = fileDialogNameField(open);
  ASSERT_NE(name, nullptr) << "the system's dialog matches neither layout";

  // A file that does not exist yet, in an existing folder: the dialog shows
  // the folder, the name field gets the name.
  EXPECT_EQ(sendToFileDialog(folder + u"\\新しい.txt"), 0u);
  bool changed = false;
  for (DWORD began = GetTickCount(); !changed && GetTickCount() - began < 5000; Sleep(50)) {
    for (const std::u16string& line : reportLines(report)) {
      if (line.rfind(u"folder ", 0) == 0 && sameFolder(line.substr(7), folder)) changed = true;
    }
  }
  EXPECT_TRUE(changed) << test_support::toUtf8(
      reportLines(report).empty() ? u"" : reportLines(report).back());
  EXPECT_EQ(controlText(name), u"新しい.txt");

  // A folder: the name field gets its text back.
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"keep me.txt"));
  EXPECT_EQ(sendToFileDialog(tansy::backslashPath(start.path())), 0u);
  EXPECT_EQ(controlText(name), u"keep me.txt");
}

TEST_F(FileDialogHandOverTest, BothLayoutsTakeTheFolderThenTheName) {
  for (const wchar_t* mode : {L"combo", L"edit"}) {
    const std::u16string log =
        dir.path() + u"/" + std::u16string(mode, mode + wcslen(mode)) + u".txt";
    Standin standin(std::wstring(mode) + L" \"" + wide(tansy::backslashPath(log)) + L"\"");
    ASSERT_TRUE(standin.started());
    HWND dialog =
        standin.dialog(std::wstring(mode) == L"combo" ? L"Standin Combo" : L"Standin Edit");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(fileDialogNameField(dialog), nullptr);
    EXPECT_EQ(sendToFileDialog(tansy::normalizePath(folder) + u"/a.txt"), 0u);
    EXPECT_TRUE(reportHas(log, u"ok " + folder)) << "OK came with the folder in the name field";
    EXPECT_EQ(controlText(fileDialogNameField(dialog)), u"a.txt");
  }
}

TEST_F(FileDialogHandOverTest, TheFrontDialogWinsAndDisabledOnesArePassedOver) {
  const std::u16string back = dir.path() + u"/back.txt", front = dir.path() + u"/front.txt";
  Standin first(L"edit \"" + wide(tansy::backslashPath(back)) + L"\"");
  ASSERT_NE(first.dialog(L"Standin Edit"), nullptr);
  Standin second(L"combo \"" + wide(tansy::backslashPath(front)) + L"\"");
  HWND frontDialog = second.dialog(L"Standin Combo");
  ASSERT_NE(frontDialog, nullptr);
  SetForegroundWindow(frontDialog);
  SetWindowPos(frontDialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // A dialog that is no file dialog in front of them all.
  HWND box = CreateWindowExW(0, L"#32770", L"not a file dialog", WS_POPUP | WS_VISIBLE, 0, 0, 50,
                             50, nullptr, nullptr, nullptr, nullptr);

  EXPECT_EQ(sendToFileDialog(folder), 0u);
  EXPECT_TRUE(reportHas(front, u"ok " + folder));
  EXPECT_TRUE(reportLines(back).empty());

  EnableWindow(frontDialog, FALSE);
  EXPECT_EQ(sendToFileDialog(folder), 0u);
  EXPECT_TRUE(reportHas(back, u"ok " + folder));
  DestroyWindow(box);
}

TEST_F(FileDialogHandOverTest, HungProgramGivesUpWithinTheTimeOut) {
  Standin standin(L"hung");
  ASSERT_NE(standin.dialog(L"Standin Hung"), nullptr);
  const DWORD began = GetTickCount();
  EXPECT_EQ(sendToFileDialog(folder), static_cast<UINT>(IDS_NO_FILE_DIALOG));
  const DWORD took = GetTickCount() - began;
  EXPECT_LT(took, kFileDialogTimeoutMs + 1000) << took << " ms";
}

TEST_F(FileDialogHandOverTest, PathsThatCannotBeHandedOver) {
  EXPECT_EQ(sendToFileDialog(u"C:\\no such folder here\\x.txt"),
            static_cast<UINT>(IDS_NOT_A_FILE_OR_FOLDER));
  EXPECT_EQ(sendToFileDialog(u"http://example.com/"), static_cast<UINT>(IDS_NOT_A_FILE_OR_FOLDER));
  const FolderProbe notReady = [](const std::u16string&) -> bool {
    throw tansy::Exception(u"not ready");
  };
  EXPECT_EQ(sendToFileDialog(u"E:\\x", notReady), static_cast<UINT>(IDS_NOT_A_FILE_OR_FOLDER));
  // No file dialog open.
  EXPECT_EQ(sendToFileDialog(folder), static_cast<UINT>(IDS_NO_FILE_DIALOG));
}

}  // namespace
