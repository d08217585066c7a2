// The exit codes of the batch converter: what a script learns from a run.
// The numbers are part of the program's command line and are documented in
// its help text and the README; they never change meaning.
#ifndef RUVO_CONVERTER_CORE_EXIT_CODE_H
#define RUVO_CONVERTER_CORE_EXIT_CODE_H

namespace converter {

enum ExitCode : int {
  // Converted and written; also --help, --version and --list.
  kSuccess = 0,
  // Anything the other codes do not name: a filter library that cannot be
  // loaded at conversion time or lacks its conversion, memory exhausted.
  kOtherFailure = 1,
  // The command line: an unknown option, a missing value, the wrong number
  // of files, an unknown format, an output format that the output name does
  // not decide.
  kUsageError = 2,
  // The input cannot be read: a missing file, a folder, a read error.
  kInputUnreadable = 3,
  // The input was read but is no valid data of its format, no format
  // recognises it, or a filter refused the data on the way.
  kBadData = 4,
  // No chain of conversion filters leads from the input's format through
  // the database to the output's format.
  kNoConversion = 5,
  // The output cannot be written (the file, or the standard output).
  kWriteFailed = 6,
};

}  // namespace converter

#endif
