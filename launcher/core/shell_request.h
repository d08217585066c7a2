// What the launcher hands the shell to run a row or to open its folder: the
// target in native form, the parameters and the working folder.
#ifndef RUVO_LAUNCHER_CORE_SHELL_REQUEST_H
#define RUVO_LAUNCHER_CORE_SHELL_REQUEST_H

#include <functional>
#include <string>
#include <string_view>

struct ShellRequest {
  std::u16string target;
  std::u16string parameters;
  std::u16string workingFolder;  // empty: the launcher's current folder
  std::u16string verb;           // empty: the shell's default action
};

// "scheme:" with a scheme of a letter followed by letters, digits, "+", "-"
// or "."; a single letter before ":" is a drive, not a scheme.
bool hasUrlScheme(std::u16string_view target);

// Running a command: "/" becomes "\" and the folder before the last "\" is
// the working folder. A URL goes unchanged and without a working folder:
// turning its "/" into "\" would break its query, and "http:" is no folder.
ShellRequest runRequestFor(std::u16string_view target, std::u16string_view parameters);

// Opening the folder of a target with a verb: the native target when it
// names a folder (isFolder asks the file system), else the part before its
// last "\". A URL is opened as it is.
ShellRequest folderRequestFor(std::u16string_view target, std::u16string_view verb,
                              const std::function<bool(const std::u16string&)>& isFolder);

#endif
