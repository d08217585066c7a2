// A started child process and what its starter may ask about it. The child
// lives on its own: destroying a Process only lets go of it.
#ifndef TANSY_UTILITY_SYSTEM_PROCESS_H
#define TANSY_UTILITY_SYSTEM_PROCESS_H

#include <cstdint>
#include <memory>
#include <string_view>

namespace tansy {

class Process {
 public:
  // waitFor() without a time limit.
  static constexpr std::uint32_t infinite = 0xFFFFFFFFu;

  // Starts applicationPath ("/" or "\" separators) with the command line
  // "\"" + applicationPath + "\" " + arguments, in the caller's environment
  // and current folder. The child inherits no handles. Failure throws
  // tansy::WinApiError "プロセスの生成に失敗しました。".
  Process(std::u16string_view applicationPath, std::u16string_view arguments);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // True unless the time runs out before the child has ended.
  bool waitFor(std::uint32_t milliseconds);
  bool hasEnded();
  // The exit code; 259 (STILL_ACTIVE) while the child runs. Failure throws
  // tansy::WinApiError "終了コードの取得に失敗しました。".
  std::uint32_t exitCode();
  // Hands the process handle (on POSIX the process id) to the caller, who
  // closes it; the Process keeps no handle of the child afterwards.
  void* releaseHandle();

 private:
  struct Handles;  // defined by the platform layer
  std::unique_ptr<Handles> handles_;
};

}  // namespace tansy

#endif
