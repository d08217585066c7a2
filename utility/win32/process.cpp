#include "utility/system/process.h"

#include <windows.h>

#include <string>
#include <vector>

#include "utility/exception.h"
#include "utility/file/path.h"
#include "utility/win32/wide_text.h"

namespace tansy {

struct Process::Handles {
  HANDLE process = nullptr;
  HANDLE thread = nullptr;
};

Process::Process(std::u16string_view applicationPath, std::u16string_view arguments)
    : handles_(std::make_unique<Handles>()) {
  // The loader wants backslashes.
  const std::u16string application = backslashPath(applicationPath);

  std::u16string commandLine = u"\"" + application + u"\" ";
  commandLine.append(arguments);
  // CreateProcessW may write into the command line.
  std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
  writable.push_back(L'\0');

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // No handle inheritance: the launcher holds nothing a started program
  // should get, and an inherited handle would keep its object alive.
  if (!CreateProcessW(win32::wide(application), writable.data(), nullptr, nullptr, FALSE,
                      NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &info)) {
    throw WinApiError(u"プロセスの生成に失敗しました。");
  }
  handles_->process = info.hProcess;
  handles_->thread = info.hThread;
}

Process::~Process() {
  if (handles_->thread) CloseHandle(handles_->thread);
  if (handles_->process) CloseHandle(handles_->process);
}

bool Process::waitFor(std::uint32_t milliseconds) {
  return WaitForSingleObject(handles_->process, milliseconds) != WAIT_TIMEOUT;
}

bool Process::hasEnded() { return waitFor(0); }

std::uint32_t Process::exitCode() {
  DWORD code = 0;
  if (!GetExitCodeProcess(handles_->process, &code)) {
    throw WinApiError(u"終了コードの取得に失敗しました。");
  }
  // While the program still runs this is STILL_ACTIVE (259), so wait for the end first.
  return code;
}

void* Process::releaseHandle() {
  HANDLE process = handles_->process;
  // Cleared so that the destructor leaves the handle to its new owner.
  handles_->process = nullptr;
  return process;
}

}  // namespace tansy
