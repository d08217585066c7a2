// The process's standard streams behind ConverterConsole.
#ifndef RUVO_CONVERTER_CORE_SYSTEM_CONSOLE_H
#define RUVO_CONVERTER_CORE_SYSTEM_CONSOLE_H

#include <memory>

#include "converter/core/converter_console.h"
#include "utility/stream/std_stream.h"

namespace converter {

class SystemConsole : public ConverterConsole {
 public:
  SystemConsole();
  tansy::InputStream& standardInput() override { return input_; }
  tansy::OutputStream& standardOutput() override { return output_; }
  void writeOutputText(std::u16string_view text) override;
  void writeErrorText(std::u16string_view text) override;
  bool errorIsTerminal() override { return errorIsTerminal_; }

 private:
  tansy::StdInputStream input_;
  tansy::StdOutputStream output_;
  tansy::StdErrorStream error_;
  bool outputIsTerminal_;
  bool errorIsTerminal_;
};

}  // namespace converter

#endif
