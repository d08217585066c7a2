#include "tests/converter/child_process.h"

#include <windows.h>

#include <stdexcept>
#include <thread>

namespace converter_test {

namespace {

const wchar_t* wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// One argument as the C runtime's command-line parsing reads it back:
// quoted when it holds white space or a quote (or is empty), a quote inside
// escaped, the backslashes before a quote or the closing quote doubled.
std::u16string quotedArgument(const std::u16string& argument) {
  if (!argument.empty() && argument.find_first_of(u" \t\"") == std::u16string::npos)
    return argument;
  std::u16string text = u"\"";
  std::size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    if (c == u'"')
      text.append(backslashes * 2 + 1, u'\\');
    else
      text.append(backslashes, u'\\');
    backslashes = 0;
    text += c;
  }
  text.append(backslashes * 2, u'\\');
  text += u'"';
  return text;
}

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
};

// The child's end is inherited, ours is not.
Pipe makePipe(bool childReads) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Pipe p;
  if (!CreatePipe(&p.read, &p.write, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
  SetHandleInformation(childReads ? p.write : p.read, HANDLE_FLAG_INHERIT, 0);
  return p;
}

std::string readAll(HANDLE handle) {
  std::string bytes;
  char block[65536];
  DWORD got = 0;
  while (ReadFile(handle, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
  CloseHandle(handle);
  return bytes;
}

void writeAll(HANDLE handle, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD put = 0;
    // The child may end without reading everything.
    if (!WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &put,
                   nullptr) ||
        put == 0) {
      break;
    }
    done += put;
  }
  CloseHandle(handle);
}

}  // namespace

ChildResult runChild(const ChildRun& run) {
  // A Windows command line is text; bytes have no meaning there.
  if (!run.byteArguments.empty()) throw std::runtime_error("byte arguments on Windows");
  std::u16string program = run.program;
  for (char16_t& c : program) {
    if (c == u'/') c = u'\\';
  }
  std::u16string commandLine = quotedArgument(program);
  for (const auto& a : run.arguments) commandLine += u" " + quotedArgument(a);

  Pipe in = makePipe(true);
  Pipe out = makePipe(false);
  Pipe err = makePipe(false);
  // With no reading end left anywhere, every write to the pipe fails.
  if (run.outputClosed) {
    CloseHandle(out.read);
    out.read = nullptr;
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.read;
  startup.hStdOutput = out.write;
  startup.hStdError = err.write;
  PROCESS_INFORMATION process{};
  std::u16string mutableLine = commandLine;
  const BOOL started =
      CreateProcessW(wide(program), reinterpret_cast<wchar_t*>(mutableLine.data()), nullptr,
                     nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  CloseHandle(in.read);
  CloseHandle(out.write);
  CloseHandle(err.write);
  if (!started) {
    CloseHandle(in.write);
    if (out.read != nullptr) CloseHandle(out.read);
    CloseHandle(err.read);
    throw std::runtime_error("CreateProcessW failed, error " + std::to_string(GetLastError()));
  }
  CloseHandle(process.hThread);

  ChildResult result;
  std::thread writer([&] { writeAll(in.write, run.input); });
  std::thread errors([&] { result.error = readAll(err.read); });
  if (out.read != nullptr) result.output = readAll(out.read);
  writer.join();
  errors.join();
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  result.exitCode = static_cast<int>(code);
  return result;
}

struct WriteBlock::Held {
  HANDLE file;
  ~Held() { CloseHandle(file); }
};

WriteBlock::WriteBlock(const std::u16string& target, ChildRun&) {
  const HANDLE file = CreateFileW(wide(target), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold the target open");
  held_.reset(new Held{file});
}

WriteBlock::~WriteBlock() = default;

}  // namespace converter_test
