// The batch converter as a process: everything both entry points share.
#ifndef RUVO_CONVERTER_CORE_PROGRAM_H
#define RUVO_CONVERTER_CORE_PROGRAM_H

#include <cstddef>
#include <string>
#include <vector>

namespace converter {

// Sets up the process (locale, library search, broken pipes), then runs the
// converter over the process's standard streams and the "DB_Filters" folder
// beside the program. arguments: after the program's name, as UTF-16;
// undecodable: the places of those that the system handed over in bytes
// that are not UTF-8 (ConverterSetup::undecodableArguments). Returns the
// exit code.
int runProgram(const std::vector<std::u16string>& arguments, const std::u16string& programName,
               const std::vector<std::size_t>& undecodable = {});

}  // namespace converter

#endif
