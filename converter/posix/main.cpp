// Process entry of ruvo-convert: the arguments arrive as bytes that are
// meant as UTF-8; any that are not are passed on marked, to be refused.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "converter/core/program.h"
#include "utility/text/utf8.h"

int main(int argc, char** argv) {
  std::vector<std::u16string> arguments;
  std::vector<std::size_t> undecodable;
  for (int i = 1; i < argc; ++i) {
    std::u16string text;
    if (tansy::utf8ToUtf16Exact(argv[i], text) != std::string_view::npos) {
      undecodable.push_back(arguments.size());
      text = tansy::utf8ToUtf16(argv[i]);
    }
    arguments.push_back(std::move(text));
  }
  return converter::runProgram(arguments, u"ruvo-convert", undecodable);
}
