// The real RuvoKeyEdit.exe, started from a private install folder with and
// without "DB_Filters", seen from outside through its windows.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "command_db/command_list_reader.h"
#include "command_db/command_list_writer.h"
#include "keyword_manager/core/manager_settings_file.h"
#include "tests/support/temp_dir.h"
#include "utility/file/file_entry.h"
#include "utility/file/path.h"
#include "utility/stream/memory_stream.h"
#include "tests/support/wait_until.h"

namespace {

// Deadlines, not delays: every wait polls and ends as soon as it can.
constexpr DWORD kDeadlineMs = 30000;

// Both string types hold 16-bit units on Windows, so the characters are reinterpreted, not
// converted. The result is a copy, so calling c_str() on it inside a Windows call is fine: the
// temporary lives until that call returns.
std::wstring native(const std::u16string& path) {
  const std::u16string backslashed = tansy::backslashPath(path);
  return std::wstring(reinterpret_cast<const wchar_t*>(backslashed.c_str()));
}

using test_support::waitUntil;

// Carries the query into matchWindow and the result out again. An empty class name or caption
// means that it is not compared.
struct Search {
  DWORD process;
  std::wstring className;
  std::wstring caption;
  HWND found = nullptr;
};

// Returning TRUE goes on to the next window and FALSE ends the enumeration, so the first match is
// the one kept.
BOOL CALLBACK matchWindow(HWND w, LPARAM data) {
  auto* s = reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  // A window that exists but is hidden does not match, so waiting for a match also waits until the
  // window is shown.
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
  EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Three commands as the editor writes them.
std::string databaseBytes() {
  FilterDatabase list;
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
    ASSERT_TRUE(CopyFileW(native(tansy::normalizePath(KM_EXE)).c_str(),
                          native(dir.file(u"RuvoKeyEdit.exe")).c_str(), FALSE));
    if (withFilters) {
      CreateDirectoryW(native(dir.file(u"DB_Filters")).c_str(), nullptr);
      ASSERT_TRUE(CopyFileW(native(tansy::normalizePath(KM_LINTEL_PATH)).c_str(),
                            native(dir.file(u"DB_Filters/Lintel.dll")).c_str(), FALSE));
    }
  }
  // Starts the program with these arguments; with handles, they are its
  // standard input and output.
  void startProcess(const std::wstring& arguments = L"", HANDLE input = nullptr,
                    HANDLE output = nullptr) {
    launch(arguments, input, output);
    ASSERT_TRUE(waitUntil(
        [&] { return (frame = findWindow(info.dwProcessId, L"RuvoKeyEditFrame", L"")) != nullptr; },
        kDeadlineMs));
  }
  void launch(const std::wstring& arguments, HANDLE input = nullptr, HANDLE output = nullptr) {
    std::wstring commandLine = L"\"" + native(dir.file(u"RuvoKeyEdit.exe")) + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    const bool redirected = input != nullptr || output != nullptr;
    if (redirected) {
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = input;
      startup.hStdOutput = output;
    }
    ASSERT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr,
                               redirected ? TRUE : FALSE, 0, nullptr, native(dir.path()).c_str(),
                               &startup, &info));
  }
  // The command view's list of the frame.
  HWND commandList() const {
    HWND view = FindWindowExW(frame, nullptr, L"#32770", nullptr);
    return view != nullptr ? GetDlgItem(view, 1001) : nullptr;
  }
  bool listHas(int rows) const {
    HWND list = commandList();
    return list != nullptr && ListView_GetItemCount(list) == rows;
  }
  // One conversion through pipes: the bytes go to the program's standard
  // input, and what it writes to its standard output when its window
  // closes comes back.
  std::string convertThroughPipes(const std::wstring& arguments, const std::string& input,
                                  int rows);
  // The settings file of this user beside the installed program.
  std::u16string settingsPath() const {
    wchar_t name[257] = {};
    DWORD size = 257;
    GetUserNameW(name, &size);
    return dir.file(u"UserData/" + std::u16string(reinterpret_cast<const char16_t*>(name)) +
                    u"/RuvoCmdEdit_Setting.xml");
  }
  // The filter list dialog's row count.
  int filterRows() {
    PostMessageW(frame, WM_COMMAND, 209, 0);
    HWND dialog = nullptr;
    EXPECT_TRUE(waitUntil(
        [&] {
          return (dialog = findWindow(info.dwProcessId, L"", L"使用可能データ変換フィルタ")) !=
                 nullptr;
        },
        kDeadlineMs));
    if (dialog == nullptr) return -1;
    const int rows = ListView_GetItemCount(GetDlgItem(dialog, 1001));
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kDeadlineMs));
    return rows;
  }
  DWORD closeAndWait() {
    PostMessageW(frame, WM_CLOSE, 0, 0);
    return waitForExit();
  }
  DWORD waitForExit() {
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, kDeadlineMs));
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
  }
  void forgetProcess() {
    if (info.hProcess != nullptr) {
      CloseHandle(info.hProcess);
      CloseHandle(info.hThread);
    }
    info = PROCESS_INFORMATION{};
    frame = nullptr;
  }
  void TearDown() override {
    if (info.hProcess != nullptr) {
      if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(info.hProcess, 99);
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
  // The rows come from Lintel.dll: the same dialog shows 0 of them in StartsWithoutFilters.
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
  ASSERT_TRUE(
      waitUntil([&] { return (dialog = findWindow(info.dwProcessId, L"#32770", L"")) != nullptr; },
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
  // The next dialog starts from the path as it was typed, with
  // backslashes: it takes it as its folder and file name.
  PostMessageW(frame, WM_COMMAND, 57601, 0);
  ASSERT_TRUE(
      waitUntil([&] { return (dialog = findWindow(info.dwProcessId, L"#32770", L"")) != nullptr; },
                kDeadlineMs));
  ASSERT_TRUE(waitUntil([&] { return GetDlgItem(dialog, 1148) != nullptr; }, kDeadlineMs));
  wchar_t prefilled[512] = {};
  EXPECT_TRUE(waitUntil(
      [&] {
        GetDlgItemTextW(dialog, 1148, prefilled, 512);
        return prefilled[0] != 0;
      },
      kDeadlineMs));
  EXPECT_EQ(std::wstring(L"DB.ruvo_bin_10"), std::wstring(prefilled));
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kDeadlineMs));
  EXPECT_EQ(1u, closeAndWait());
  // Nothing was changed, nothing written.
  EXPECT_EQ(database, test_support::TempDir::readFile(dir.file(u"DB.ruvo_bin_10")));
}

// Started on its own, with a file and without an autosave: a command added
// and the window closed brings the question, and each answer does what it
// says. Cancel keeps the window; No then closes without saving; Yes saves
// the file in its format.
TEST_F(KeywordManagerProcessTest, ClosingWithUnsavedChangesAsksAndEachAnswerDoesWhatItSays) {
  install(true);
  const std::string database = databaseBytes();
  const std::u16string path = dir.writeFile(u"DB.ruvo_bin_10", database);
  const auto question = [&] {
    HWND box = nullptr;
    EXPECT_TRUE(waitUntil(
        [&] { return (box = findWindow(info.dwProcessId, L"#32770", L"RuvoKeyEdit")) != nullptr; },
        kDeadlineMs))
        << "no question";
    if (box == nullptr) return box;
    wchar_t text[256] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 256);
    EXPECT_EQ(std::wstring(L"変更を保存しますか？"), text);
    return box;
  };
  const auto addCommand = [&] {
    startProcess(L"\"" + native(path) + L"\"");
    ASSERT_TRUE(waitUntil([&] { return listHas(3); }, kDeadlineMs));
    // Insert on the list adds a command.
    PostMessageW(commandList(), WM_KEYDOWN, VK_INSERT, 0);
    ASSERT_TRUE(waitUntil([&] { return listHas(4); }, kDeadlineMs));
  };

  addCommand();
  PostMessageW(frame, WM_CLOSE, 0, 0);
  HWND box = question();
  ASSERT_NE(nullptr, box);
  PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }, kDeadlineMs));
  EXPECT_TRUE(IsWindowVisible(frame)) << "Cancel closed the window";
  EXPECT_TRUE(listHas(4));
  PostMessageW(frame, WM_CLOSE, 0, 0);
  box = question();
  ASSERT_NE(nullptr, box);
  PostMessageW(box, WM_COMMAND, IDNO, 0);
  EXPECT_EQ(1u, waitForExit());
  EXPECT_EQ(database, test_support::TempDir::readFile(path)) << "No saved the file";
  forgetProcess();

  addCommand();
  PostMessageW(frame, WM_CLOSE, 0, 0);
  box = question();
  ASSERT_NE(nullptr, box);
  PostMessageW(box, WM_COMMAND, IDYES, 0);
  EXPECT_EQ(1u, waitForExit());
  const std::string saved = test_support::TempDir::readFile(path);
  tansy::MemoryInputStream in(saved);
  const FilterDatabase back = readCommandList(in, ListReadMode::KeywordManager);
  ASSERT_EQ(4u, back.commands.size());
  EXPECT_EQ(u"新規コマンド", back.commands[3].keyword);
}

// The caller means the data to be written when the window closes: an
// autosave in a format that cannot be written is refused in a box at once.
TEST_F(KeywordManagerProcessTest, ARefusedAutosaveIsShownInABoxAtStart) {
  install(true);
  dir.writeFile(u"DB.ruvo_bin_10", databaseBytes());
  launch(L"\"" + native(dir.file(u"DB.ruvo_bin_10")) +
         L"\" /save_path out.csv /save_type_name CSV /autosave");
  HWND box = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (box = findWindow(info.dwProcessId, L"#32770", L"")) != nullptr; },
                kDeadlineMs));
  wchar_t text[512] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  EXPECT_EQ(std::wstring(L"起動時のパラメータが不正です。("
                         L"サポートしていない形式でファイルを自動保存しようとしました。"
                         L"不正なフォーマットのデータが存在したため、)"),
            text);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(waitUntil(
      [&] { return (frame = findWindow(info.dwProcessId, L"RuvoKeyEditFrame", L"")) != nullptr; },
      kDeadlineMs));
  EXPECT_TRUE(waitUntil([&] { return listHas(3); }, kDeadlineMs));
  EXPECT_EQ(1u, closeAndWait());
}

// A quit message that the frame did not post ends the message loop with a
// value of its own: the program still runs its close sequence (the
// conversion is written) and ends with its own exit code.
TEST_F(KeywordManagerProcessTest, AQuitMessageFromElsewhereStillClosesAndEndsWithExitCodeOne) {
  install(true);
  dir.writeFile(u"DB.ruvo_bin_10", databaseBytes());
  const std::u16string target = dir.file(u"out.xml");
  startProcess(L"\"" + native(dir.file(u"DB.ruvo_bin_10")) + L"\" /save_path \"" + native(target) +
               L"\" /save_type_name \"Ruvo ver 0.2 XMLファイル\" /autosave");
  ASSERT_TRUE(waitUntil([&] { return listHas(3); }, kDeadlineMs));
  ASSERT_TRUE(PostThreadMessageW(info.dwThreadId, WM_QUIT, 0, 0));
  EXPECT_EQ(1u, waitForExit());
  ASSERT_TRUE(tansy::PathEntry(target).isFile()) << "the conversion was not written";
  const std::string xml = test_support::TempDir::readFile(target);
  EXPECT_NE(std::string::npos, xml.find(std::string("<\0", 2))) << "the conversion was not written";
}

TEST_F(KeywordManagerProcessTest, StartsWithoutFilters) {
  // No "DB_Filters" folder is created at all, and the frame must still open.
  install(false);
  startProcess();
  EXPECT_EQ(0, filterRows());
  EXPECT_EQ(1u, closeAndWait());
}

TEST_F(KeywordManagerProcessTest, APipeConvertsToTheExchangeFormatAndBackToTheSameDatabase) {
  install(true);
  const std::string database = databaseBytes();
  const std::string xml = convertThroughPipes(
      L"/load_stdin /autosave /save_type_name \"Ruvo ver 0.2 XMLファイル\"", database, 3);
  ASSERT_FALSE(xml.empty());
  EXPECT_NE(database, xml);
  EXPECT_NE(std::string::npos, xml.find(std::string("<\0", 2))) << "not the XML text";
  // Detected as XML, written back as ver 1.0.
  const std::string back =
      convertThroughPipes(L"/load_stdin /autosave /save_type_version 513", xml, 3);
  EXPECT_EQ(database, back);
  // Detected and written back in the same format.
  EXPECT_EQ(database, convertThroughPipes(L"/load_stdin /autosave", database, 3));
}

std::string KeywordManagerProcessTest::convertThroughPipes(const std::wstring& arguments,
                                                           const std::string& input, int rows) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
  EXPECT_TRUE(CreatePipe(&inRead, &inWrite, &inherit, 0));
  EXPECT_TRUE(CreatePipe(&outRead, &outWrite, &inherit, 0));
  // The child gets only its own ends; ours must not keep the pipes open.
  SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  startProcess(arguments, inRead, outWrite);
  CloseHandle(inRead);
  CloseHandle(outWrite);
  std::thread writer([&] {
    DWORD written = 0;
    WriteFile(inWrite, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    CloseHandle(inWrite);
  });
  std::string output;
  std::thread reader([&] {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(outRead, buffer, sizeof buffer, &got, nullptr) && got > 0)
      output.append(buffer, got);
    CloseHandle(outRead);
  });
  writer.join();
  EXPECT_TRUE(waitUntil([&] { return listHas(rows); }, kDeadlineMs)) << "the input was not loaded";
  EXPECT_TRUE(output.empty()) << "written before the window closed";
  EXPECT_EQ(1u, closeAndWait());
  reader.join();
  forgetProcess();
  return output;
}

// The launcher's hand-off on a database cut short, and a conversion of an
// empty file: the load fails in the status bar naming the format the name
// claims, the list stays empty, and closing the window writes nothing, so
// every file stays as it was, byte for byte.
TEST_F(KeywordManagerProcessTest, DataNoFormatReadsIsNeverSavedOverAFile) {
  install(true);
  const std::string database = databaseBytes();
  const std::string half = database.substr(0, database.size() / 2);
  const std::u16string cut = dir.writeFile(u"DB.ruvo_bin_10", half);
  const std::u16string empty = dir.writeFile(u"empty.ruvo_bin_10", "");
  const std::u16string backup = dir.writeFile(u"backup.xml", "the last good backup");
  const std::wstring failed =
      L"読み込みに失敗しました。（\"Ruvo コマンドデータベース ver 1.0\" "
      L"の形式として読み込めません。";
  const std::wstring cases[] = {
      L"\"" + native(cut) + L"\" /autosave",
      L"\"" + native(empty) + L"\" /save_path \"" + native(backup) +
          L"\" /save_type_name \"Ruvo ver 0.2 XMLファイル\" /autosave",
  };
  for (const std::wstring& arguments : cases) {
    SCOPED_TRACE(
        test_support::toUtf8(std::u16string(reinterpret_cast<const char16_t*>(arguments.c_str()))));
    startProcess(arguments);
    HWND status = FindWindowExW(frame, nullptr, STATUSCLASSNAMEW, nullptr);
    ASSERT_NE(nullptr, status);
    std::wstring text;
    EXPECT_TRUE(waitUntil(
        [&] {
          wchar_t buffer[1024] = {};
          DWORD_PTR copied = 0;
          SendMessageTimeoutW(status, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer),
                              SMTO_ABORTIFHUNG, kDeadlineMs, &copied);
          text = buffer;
          return text.find(L"読み込み") != std::wstring::npos;
        },
        kDeadlineMs));
    EXPECT_EQ(0u, text.find(failed))
        << test_support::toUtf8(std::u16string(reinterpret_cast<const char16_t*>(text.c_str())));
    EXPECT_TRUE(listHas(0));
    EXPECT_EQ(1u, closeAndWait());
    forgetProcess();
  }
  EXPECT_EQ(half, test_support::TempDir::readFile(cut));
  EXPECT_EQ("", test_support::TempDir::readFile(empty));
  EXPECT_EQ("the last good backup", test_support::TempDir::readFile(backup));
}

// The conversion's target is held open by another program, so that the
// finished file cannot take its place: the box reports it after the
// window has gone, and the old target is there whole.
TEST_F(KeywordManagerProcessTest, AConversionFailingAtTheTargetLeavesTheOldTarget) {
  install(true);
  dir.writeFile(u"DB.ruvo_bin_10", databaseBytes());
  const std::u16string target = dir.writeFile(u"out.xml", "old content");
  HANDLE holder = CreateFileW(native(target).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, holder);
  startProcess(L"\"" + native(dir.file(u"DB.ruvo_bin_10")) + L"\" /save_path \"" + native(target) +
               L"\" /save_type_name \"Ruvo ver 0.2 XMLファイル\" /autosave");
  ASSERT_TRUE(waitUntil([&] { return listHas(3); }, kDeadlineMs));
  PostMessageW(frame, WM_CLOSE, 0, 0);
  HWND box = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (box = findWindow(info.dwProcessId, L"#32770", L"")) != nullptr; },
                kDeadlineMs));
  wchar_t text[1024] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 1024);
  const std::wstring expected = L"\"" + native(target) + L"\" の書き込みに失敗しました。（";
  EXPECT_EQ(0u, std::wstring(text).find(expected))
      << test_support::toUtf8(std::u16string(reinterpret_cast<const char16_t*>(text)));
  EXPECT_FALSE(IsWindowVisible(frame)) << "the window is hidden before the save";
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(1u, waitForExit());
  CloseHandle(holder);
  EXPECT_EQ("old content", test_support::TempDir::readFile(target));
  // The finished bytes went nowhere else either.
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(native(dir.file(u"out.xml.tmp-*")).c_str(), &found);
  EXPECT_EQ(INVALID_HANDLE_VALUE, search) << "a temporary file was left";
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

TEST_F(KeywordManagerProcessTest, TheWindowStateAndTheRecentFilesSurviveARestart) {
  install(true);
  const std::u16string database = dir.writeFile(u"DB.ruvo_bin_10", databaseBytes());
  startProcess(L"\"" + native(database) + L"\"");
  ASSERT_TRUE(waitUntil([&] { return listHas(3); }, kDeadlineMs));
  SetWindowPos(frame, nullptr, 0, 0, 640, 420, SWP_NOMOVE | SWP_NOZORDER);
  ListView_SetColumnWidth(commandList(), 2, 77);
  ASSERT_TRUE(
      waitUntil([&] { return ListView_GetColumnWidth(commandList(), 2) == 77; }, kDeadlineMs));
  EXPECT_EQ(1u, closeAndWait());
  forgetProcess();

  ManagerSettings stored;
  {
    const std::string bytes = test_support::TempDir::readFile(settingsPath());
    tansy::MemoryInputStream in(bytes);
    readManagerSettings(in, stored);
  }
  EXPECT_EQ(640, stored.form.width);
  EXPECT_EQ(420, stored.form.height);
  EXPECT_EQ(77, stored.form.argsColumn);
  ASSERT_EQ(1u, stored.history.items.size());
  EXPECT_EQ(tansy::backslashPath(database), stored.history.items[0].path);

  startProcess();
  RECT rect{};
  GetWindowRect(frame, &rect);
  EXPECT_EQ(640, rect.right - rect.left);
  EXPECT_EQ(420, rect.bottom - rect.top);
  ASSERT_TRUE(waitUntil([&] { return commandList() != nullptr; }, kDeadlineMs));
  EXPECT_EQ(77, ListView_GetColumnWidth(commandList(), 2));
  // The recent file opens from the menu.
  PostMessageW(frame, WM_COMMAND, 4096, 0);
  EXPECT_TRUE(waitUntil([&] { return listHas(3); }, kDeadlineMs));
  EXPECT_EQ(1u, closeAndWait());
}

TEST_F(KeywordManagerProcessTest, ADamagedSettingsFileIsReportedBeforeTheWindowOpensWithDefaults) {
  install(true);
  const std::u16string path = settingsPath();
  CreateDirectoryW(native(dir.file(u"UserData")).c_str(), nullptr);
  CreateDirectoryW(native(tansy::directoryPart(path)).c_str(), nullptr);
  const std::u16string document = u"<AppInfo><MainFormInfo><FormSize x=\"900\" y=\"700\"/>";
  std::string bytes = "\xFF\xFE";
  bytes.append(reinterpret_cast<const char*>(document.data()), document.size() * 2);
  HANDLE file =
      CreateFileW(native(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);

  launch(L"");
  HWND box = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] { return (box = findWindow(info.dwProcessId, L"#32770", L"エラー")) != nullptr; },
      kDeadlineMs));
  wchar_t text[1024] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 1024);
  const std::u16string shown(reinterpret_cast<const char16_t*>(text));
  EXPECT_EQ(0u, shown.find(u"アプリケーション設定フィアルの読み込み中にエラーが発生しました。\nエラ"
                           u"ー内容\n\n----------\n"))
      << test_support::toUtf8(shown);
  EXPECT_NE(std::u16string::npos, shown.find(u"以下の要素が閉じられていません。"))
      << test_support::toUtf8(shown);
  EXPECT_EQ(nullptr, findWindow(info.dwProcessId, L"RuvoKeyEditFrame", L""))
      << "the box comes first";
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(waitUntil(
      [&] { return (frame = findWindow(info.dwProcessId, L"RuvoKeyEditFrame", L"")) != nullptr; },
      kDeadlineMs));
  RECT rect{};
  GetWindowRect(frame, &rect);
  EXPECT_NE(900, rect.right - rect.left) << "the size read before the damage was not kept";
  EXPECT_EQ(1u, closeAndWait());
  // The damaged file was kept aside before the new one replaced it.
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((native(path) + L".broken-*").c_str(), &found);
  ASSERT_NE(INVALID_HANDLE_VALUE, search) << "no broken copy beside the settings file";
  FindClose(search);
  EXPECT_EQ(bytes, test_support::TempDir::readFile(
                       tansy::directoryPart(path) + u"/" +
                       std::u16string(reinterpret_cast<const char16_t*>(found.cFileName))));
}

}  // namespace

// The health check of the real program, as a user runs it from the Tools
// menu: the dialog lists the command whose target is gone and the web
// address it did not ask, its "一覧で選択" selects that command in the
// list, and closing the frame while a check is open ends the program.
TEST_F(KeywordManagerProcessTest, TheHealthCheckListsWhatIsWrongAndSelectsItInTheList) {
  install(true);
  FilterDatabase list;
  list.commands = {{u"notepad", u"C:/windows/notepad.exe", u"", u""},
                   {u"web", u"https://example.com/", u"", u""},
                   {u"zghost", dir.file(u"gone/ghost.exe"), u"", u""}};
  tansy::MemoryOutputStream out;
  writeCommandList(list, out);
  dir.writeFile(u"DB.ruvo_bin_10", out.bytes());
  startProcess(L"\"" + native(dir.file(u"DB.ruvo_bin_10")) + L"\"");
  ASSERT_TRUE(waitUntil([&] { return listHas(3); }, kDeadlineMs));

  const auto openCheck = [&] {
    PostMessageW(frame, WM_COMMAND, 235, 0);  // データベースの点検(&C)...
    HWND dialog = nullptr;
    EXPECT_TRUE(waitUntil(
        [&] {
          return (dialog = findWindow(info.dwProcessId, L"", L"データベースの点検")) != nullptr;
        },
        kDeadlineMs));
    return dialog;
  };
  HWND dialog = openCheck();
  ASSERT_NE(nullptr, dialog);
  const auto status = [&] {
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog, 1040, text, 256);
    return std::wstring(text);
  };
  EXPECT_TRUE(waitUntil([&] { return status() == L"点検が終わりました。問題: 1件、未確認: 1件"; },
                        kDeadlineMs))
      << "status: " << test_support::toUtf8(std::u16string(status().begin(), status().end()));
  HWND lines = GetDlgItem(dialog, 1042);
  EXPECT_EQ(2, ListView_GetItemCount(lines));

  // The keyboard picks the first line (the web address, the second
  // command); the button selects its command in the frame's list.
  SetForegroundWindow(dialog);
  PostMessageW(lines, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(lines, WM_KEYUP, VK_DOWN, 0);
  ASSERT_TRUE(waitUntil([&] { return ListView_GetSelectedCount(lines) == 1; }, kDeadlineMs));
  PostMessageW(dialog, WM_COMMAND, 1044, 0);  // 一覧で選択(&S)
  EXPECT_TRUE(waitUntil(
      [&] {
        HWND commands = commandList();
        return ListView_GetSelectedCount(commands) == 1 &&
               ListView_GetNextItem(commands, -1, LVNI_SELECTED) == 1;
      },
      kDeadlineMs));

  // "閉じる" hides the dialog, which the next check shows again.
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(waitUntil([&] { return !IsWindowVisible(dialog); }, kDeadlineMs));
  dialog = openCheck();
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(1u, closeAndWait());
  EXPECT_EQ(out.bytes(), test_support::TempDir::readFile(dir.file(u"DB.ruvo_bin_10")));
}
