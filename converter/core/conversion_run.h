// One run of the batch converter: the command line parsed, the filter
// libraries registered, and then the help, the format list or one
// conversion, with every failure reported on standard error and as the exit
// code (exit_code.h).
//
// A conversion is the keyword manager's: the input is loaded into a database
// (through the filters up to ver 1.0, or with format detection), and the
// database is saved in the output's format (ver 1.0 written and converted on
// through the filters). The whole input is read before anything is
// converted and everything is converted in memory, so the output, a file
// replaced in one step or the standard output, receives nothing unless every
// step worked; a failed run leaves an existing output file as it was.
#ifndef RUVO_CONVERTER_CORE_CONVERSION_RUN_H
#define RUVO_CONVERTER_CORE_CONVERSION_RUN_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "converter/core/converter_console.h"
#include "filters/host/filter_interface.h"
#include "utility/file/file_entry.h"

namespace converter {

struct ConverterSetup {
  // As the help and the messages name the program.
  std::u16string programName;
  // The "DB_Filters" folder beside the program, absolute and "/"-separated.
  std::u16string filterFolder;
  // The file-system seam: an entry for a path, for reading the input and
  // for the safe save. Empty: PathEntry.
  std::function<std::unique_ptr<tansy::FileEntry>(const std::u16string&)> makeEntry;
  // A folder typed after --filters, made absolute and "/"-separated.
  // Empty: against the process's current folder.
  std::function<std::u16string(const std::u16string&)> absolutePath;
  // The interfaces of the libraries in a folder. Empty: FiltersInitalizer.
  std::function<std::vector<db_filter::RegisteredInterface>(const std::u16string&)> registerFilters;
  // The places (from 0) of the arguments that the system handed over as
  // bytes that are not UTF-8 (POSIX); their text in the arguments is only
  // for the message. No decoding of such a name is the file the user meant,
  // and a lossy one may name another that exists, so the run refuses them
  // as a usage error before it reads anything else.
  std::vector<std::size_t> undecodableArguments;
};

// The arguments after the program's name. Returns the exit code; nothing
// escapes but memory exhaustion outside the conversion itself.
int runConverter(const std::vector<std::u16string>& arguments, const ConverterSetup& setup,
                 ConverterConsole& console);

}  // namespace converter

#endif
