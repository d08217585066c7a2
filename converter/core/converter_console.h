// The standard streams as the batch converter uses them: databases pass
// through standard input and output as raw bytes, texts for a person go to
// standard output (--list, --help) and standard error (failures, progress).
// The program uses the process's own (SystemConsole); tests hand in their
// own.
#ifndef RUVO_CONVERTER_CORE_CONVERTER_CONSOLE_H
#define RUVO_CONVERTER_CORE_CONVERTER_CONSOLE_H

#include <string_view>

#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

namespace converter {

class ConverterConsole {
 public:
  // Raw bytes, no line-end or end-of-file translation. The stream throws
  // its errors.
  virtual tansy::InputStream& standardInput() = 0;
  virtual tansy::OutputStream& standardOutput() = 0;
  // Text on standard output ("\n" ends a line): UTF-8, or on a terminal as
  // the terminal shows text. Throws what the write throws.
  virtual void writeOutputText(std::u16string_view text) = 0;
  // The same on standard error; a failure is ignored, as there is nowhere
  // left to report it.
  virtual void writeErrorText(std::u16string_view text) = 0;
  // Whether a person watches standard error on a terminal: only then is
  // progress shown.
  virtual bool errorIsTerminal() = 0;

 protected:
  ~ConverterConsole() = default;
};

}  // namespace converter

#endif
