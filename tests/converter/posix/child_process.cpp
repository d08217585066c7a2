#include "tests/converter/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "tests/support/temp_dir.h"

namespace converter_test {

namespace {

void makePipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
}

std::string readAll(int fd) {
  std::string bytes;
  char block[65536];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(block, static_cast<std::size_t>(got));
  }
  close(fd);
  return bytes;
}

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // The child may end without reading everything.
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  close(fd);
}

}  // namespace

ChildResult runChild(const ChildRun& run) {
  // This process writes the child's input: a child that stops reading must
  // not end the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  const std::string program = test_support::toUtf8(run.program);
  std::vector<std::string> arguments{program};
  for (const auto& a : run.arguments) arguments.push_back(test_support::toUtf8(a));
  arguments.insert(arguments.end(), run.byteArguments.begin(), run.byteArguments.end());
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);

  int in[2], out[2], err[2];
  makePipe(in);
  makePipe(out);
  makePipe(err);
  // With no reading end left anywhere, every write to the pipe fails.
  if (run.outputClosed) close(out[0]);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    // Whatever the test process ignores, the child starts as a shell would
    // start it.
    signal(SIGPIPE, SIG_DFL);
    if (run.fileSizeLimit > 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{run.fileSizeLimit, run.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);

  ChildResult result;
  std::thread writer([&] { writeAll(in[1], run.input); });
  std::thread errors([&] { result.error = readAll(err[0]); });
  if (!run.outputClosed) result.output = readAll(out[0]);
  writer.join();
  errors.join();
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

struct WriteBlock::Held {};

WriteBlock::WriteBlock(const std::u16string&, ChildRun& run) { run.fileSizeLimit = 1; }

WriteBlock::~WriteBlock() = default;

}  // namespace converter_test
