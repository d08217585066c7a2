// Started by the Process tests with the number of an event handle of its
// parent: exits with 0 when that handle works here (it was inherited), with
// 1 when it does not.
#include <windows.h>

#include <cstdint>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) return 100;
  const HANDLE event =
      reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::strtoull(argv[1], nullptr, 10)));
  return SetEvent(event) ? 0 : 1;
}
