// A child program for the Process tests:
//   exit <code>                 ends with that exit code
//   write <file> <text>         writes text into file
//   wait-for <go> <done>        waits until file go exists, then writes done
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "exit") == 0) return std::atoi(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "write") == 0) return writeText(argv[2], argv[3]) ? 0 : 2;
  if (argc == 4 && std::strcmp(argv[1], "wait-for") == 0) {
    // Bounded, so that a failing test leaves no process behind for long.
    for (int i = 0; i < 120000 && !exists(argv[2]); i += 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return writeText(argv[3], "done") ? 0 : 2;
  }
  return 100;
}
