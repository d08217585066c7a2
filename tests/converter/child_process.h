// Runs a program as a child process with its standard streams in pipes: the
// input given to it, its output and error collected, its exit code waited
// for. The converter's program tests run the built program this way.
#ifndef TESTS_CONVERTER_CHILD_PROCESS_H
#define TESTS_CONVERTER_CHILD_PROCESS_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace converter_test {

struct ChildRun {
  std::u16string program;
  std::vector<std::u16string> arguments;
  // POSIX only: more arguments after those, handed over as these bytes (a
  // file name that is not UTF-8).
  std::vector<std::string> byteArguments;
  // Standard input, closed after these bytes.
  std::string input;
  // The reading end of standard output is closed before the child starts:
  // every write of the child goes to a pipe nobody reads.
  bool outputClosed = false;
  // POSIX: the largest file the child may write (RLIMIT_FSIZE, with
  // SIGXFSZ ignored so that a longer write fails); 0 for no limit.
  std::uint64_t fileSizeLimit = 0;
};

struct ChildResult {
  // The exit code; on POSIX 128 + the signal when a signal ended it.
  int exitCode = -1;
  std::string output;
  std::string error;
};

// Throws std::runtime_error when the child cannot be started.
ChildResult runChild(const ChildRun& run);

// Makes the child's save of target fail, for as long as the object lives,
// the way each system makes a real save fail: POSIX limits the size of the
// files the child may write (in run); Windows holds target open without
// sharing it for deletion, so that it cannot be replaced.
class WriteBlock {
 public:
  WriteBlock(const std::u16string& target, ChildRun& run);
  ~WriteBlock();
  WriteBlock(const WriteBlock&) = delete;
  WriteBlock& operator=(const WriteBlock&) = delete;

 private:
  struct Held;  // what the platform holds, if anything
  std::unique_ptr<Held> held_;
};

}  // namespace converter_test

#endif
