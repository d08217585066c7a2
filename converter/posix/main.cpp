// Process entry of ruvo-convert: the arguments arrive as UTF-8.
#include <string>
#include <vector>

#include "converter/core/program.h"
#include "utility/text/utf8.h"

int main(int argc, char** argv) {
  std::vector<std::u16string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(tansy::utf8ToUtf16(argv[i]));
  return converter::runProgram(arguments, u"ruvo-convert");
}
