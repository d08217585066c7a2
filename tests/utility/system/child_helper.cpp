// A child program for the Process tests:
//   exit <code>                 ends with that exit code
//   write <file> <text>         writes text into file
//   wait-for <go> <done>        waits until file go exists, then writes done
//   id-wait-for <id> <go>       writes its process id into file id, then waits
//                               until file go exists
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "utility/file/file_system_api.h"

namespace {

bool writeText(const char* path, const char* text) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  std::fputs(text, file);
  return std::fclose(file) == 0;
}

bool exists(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

// Bounded, so that a failing test leaves no process behind for long.
void waitFor(const char* path) {
  for (int i = 0; i < 120000 && !exists(path); i += 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "exit") == 0) return std::atoi(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "write") == 0) return writeText(argv[2], argv[3]) ? 0 : 2;
  if (argc == 4 && std::strcmp(argv[1], "wait-for") == 0) {
    waitFor(argv[2]);
    return writeText(argv[3], "done") ? 0 : 2;
  }
  if (argc == 4 && std::strcmp(argv[1], "id-wait-for") == 0) {
    // Written under another name and renamed, so that the reader never sees
    // half of it.
    const std::string partial = std::string(argv[2]) + ".partial";
    const std::string id = std::to_string(tansy::file_system::currentProcessId());
    if (!writeText(partial.c_str(), id.c_str()) || std::rename(partial.c_str(), argv[2]) != 0)
      return 2;
    waitFor(argv[3]);
    return 0;
  }
  return 100;
}
