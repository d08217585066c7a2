#include "utility/system/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "utility/exception.h"
#include "utility/last_error.h"
#include "utility/posix/errno_code.h"
#include "utility/text/utf8.h"

extern char** environ;

namespace tansy {
namespace {

constexpr std::uint32_t stillActive = 259;

// The command line split as the Windows C runtime splits one: white space
// between arguments, double quotes group, backslashes are literal except
// before a quote.
std::vector<std::string> splitArguments(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      std::size_t slashes = 0;
      while (i < line.size() && line[i] == '\\') {
        ++slashes;
        ++i;
      }
      if (i < line.size() && line[i] == '"') {
        word.append(slashes / 2, '\\');
        if (slashes % 2 == 1) {
          word += '"';
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        word.append(slashes, '\\');
        if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) word += line[i++];
      }
    }
    words.push_back(word);
  }
  return words;
}

}  // namespace

struct Process::Handles {
  pid_t pid = 0;
  bool reaped = false;
  std::uint32_t exitCode = stillActive;
};

Process::Process(std::u16string_view applicationPath, std::u16string_view arguments)
    : handles_(std::make_unique<Handles>()) {
  const std::string application = utf16ToUtf8(applicationPath);
  std::vector<std::string> words = splitArguments(utf16ToUtf8(arguments));
  words.insert(words.begin(), application);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // As on Windows without handle inheritance: the child gets the standard
  // streams and nothing else.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, application.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    errno = error;
    setLastErrorFromErrno();
    throw WinApiError(u"プロセスの生成に失敗しました。");
  }
  handles_->pid = pid;
}

// The child is neither killed nor waited for; it lives on.
Process::~Process() = default;

bool Process::waitFor(std::uint32_t milliseconds) {
  if (handles_->reaped) return true;
  if (handles_->pid == 0) {
    setLastError(error_code::invalidHandle);
    return true;
  }
  // Polls so that a time limit works; one short sleep between polls.
  std::uint64_t waited = 0;
  for (;;) {
    int status = 0;
    const pid_t result = waitpid(handles_->pid, &status, WNOHANG);
    if (result == handles_->pid) {
      handles_->reaped = true;
      handles_->exitCode = WIFEXITED(status) ? static_cast<std::uint32_t>(WEXITSTATUS(status))
                                             : static_cast<std::uint32_t>(128 + WTERMSIG(status));
      return true;
    }
    if (result < 0) return true;
    if (milliseconds != infinite && waited >= milliseconds) return false;
    usleep(1000);
    ++waited;
  }
}

bool Process::hasEnded() { return waitFor(0); }

std::uint32_t Process::exitCode() {
  if (handles_->pid == 0) {
    setLastError(error_code::invalidHandle);
    throw WinApiError(u"終了コードの取得に失敗しました。");
  }
  waitFor(0);
  return handles_->exitCode;
}

void* Process::releaseHandle() {
  const pid_t pid = handles_->pid;
  handles_->pid = 0;
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(pid));
}

}  // namespace tansy
