#include "converter/core/system_console.h"

#include <string>

#include "utility/exception.h"
#include "utility/stream/file_io.h"
#include "utility/system/console.h"
#include "utility/text/utf8.h"

namespace converter {

namespace {

// A console shows UTF-16 text whatever its code page; everything else (a
// pipe, a file) gets UTF-8, which scripts and editors read on every system.
void writeText(tansy::OutputStream& stream, tansy::file_io::Handle handle, bool terminal,
               std::u16string_view text) {
  if (terminal) {
    if (!tansy::console::writeToTerminal(handle, text)) {
      throw tansy::WinApiError(u"ストリームへの書き込みに失敗しました。");
    }
    return;
  }
  const std::string bytes = tansy::utf16ToUtf8(text);
  stream.write(bytes.data(), bytes.size());
}

}  // namespace

SystemConsole::SystemConsole()
    : outputIsTerminal_(tansy::console::isTerminal(tansy::file_io::standardOutput())),
      errorIsTerminal_(tansy::console::isTerminal(tansy::file_io::standardError())) {}

void SystemConsole::writeOutputText(std::u16string_view text) {
  writeText(output_, tansy::file_io::standardOutput(), outputIsTerminal_, text);
}

void SystemConsole::writeErrorText(std::u16string_view text) {
  try {
    writeText(error_, tansy::file_io::standardError(), errorIsTerminal_, text);
  } catch (...) {}
}

}  // namespace converter
