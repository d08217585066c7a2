// The command line on arbitrary text: it parses or refuses with its own
// exception, every token is a piece of the line, and a parsed autosave
// always has a target.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "keyword_manager/core/app_cmd_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string line;
  for (std::size_t i = 0; i + 1 < size; i += 2)
    line += static_cast<char16_t>(data[i] | data[i + 1] << 8);

  std::size_t total = 0;
  for (const std::u16string& token : AppCmdLine::tokenize(line)) {
    if (line.find(token) == std::u16string::npos) std::abort();
    total += token.size();
  }
  if (total > line.size()) std::abort();

  try {
    const AppCmdLine parsed = AppCmdLine::parse(line);
    if (parsed.autosave && parsed.save_path.empty() && !parsed.save_stdout) std::abort();
  } catch (const AppCmdLine::BadCmdLineException&) {
    // Shown in the status bar.
  }
  return 0;
}
