#include "converter/core/program.h"

#include <clocale>

#include "converter/core/conversion_run.h"
#include "converter/core/exit_code.h"
#include "converter/core/system_console.h"
#include "filters/host/filters_initalizer.h"
#include "utility/system/console.h"
#include "utility/system/dynamic_library.h"

namespace converter {

int runProgram(const std::vector<std::u16string>& arguments, const std::u16string& programName,
               const std::vector<std::size_t>& undecodable) {
  // The multibyte conversions of the Windows filters depend on the C
  // runtime's locale, as in every program of the system.
  std::setlocale(LC_ALL, "japanese");
  // Before any library is loaded: a library planted in the current folder
  // must never stand in for a filter's dependency.
  tansy::dynamic_library::restrictSearchPath();
  // A script that stops reading the output learns of it by the exit code.
  tansy::console::failWritesToClosedPipes();
  try {
    SystemConsole console;
    ConverterSetup setup;
    setup.programName = programName;
    setup.undecodableArguments = undecodable;
    try {
      setup.filterFolder = db_filter::FiltersInitalizer::programFolder();
    } catch (...) {
      // Without its own path the program finds no folder beside itself:
      // only the native format, unless --filters names one.
    }
    return runConverter(arguments, setup, console);
  } catch (...) {
    return kOtherFailure;
  }
}

}  // namespace converter
