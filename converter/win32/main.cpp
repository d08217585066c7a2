// Process entry of RuvoConvert.exe, a console program: the arguments as the
// system hands them over, in UTF-16.
#include <string>
#include <vector>

#include "converter/core/program.h"

int wmain(int argc, wchar_t** argv) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is UTF-16 on Windows");
  std::vector<std::u16string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  return converter::runProgram(arguments, u"RuvoConvert");
}
