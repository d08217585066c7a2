// The batch converter as a process: everything both entry points share.
#ifndef RUVO_CONVERTER_CORE_PROGRAM_H
#define RUVO_CONVERTER_CORE_PROGRAM_H

#include <string>
#include <vector>

namespace converter {

// Sets up the process (locale, library search, broken pipes), then runs the
// converter over the process's standard streams and the "DB_Filters" folder
// beside the program. arguments: after the program's name, as UTF-16.
// Returns the exit code.
int runProgram(const std::vector<std::u16string>& arguments, const std::u16string& programName);

}  // namespace converter

#endif
