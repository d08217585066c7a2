// Paths of the helper programs built beside the test program.
#ifndef TESTS_UTILITY_SYSTEM_CHILD_PROGRAM_H
#define TESTS_UTILITY_SYSTEM_CHILD_PROGRAM_H

#include <string>

#include "utility/file/path.h"
#include "utility/system/executable_path.h"

namespace tansy {

inline std::u16string helperProgram(const std::u16string& name) {
  return joinPath(directoryPart(normalizePath(executablePath())), name + TANSY_EXE_SUFFIX);
}

}  // namespace tansy

#endif
