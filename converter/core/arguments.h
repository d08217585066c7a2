// The batch converter's command line:
//   PROGRAM [--from TYPE] [--to TYPE] [--filters DIR] INPUT|- OUTPUT|-
//   PROGRAM --list [--filters DIR]
//   PROGRAM --help
//   PROGRAM --version
// An option's value follows it as the next argument or after "=" in the
// same one ("--to=xml"). "--" ends the options: everything after it is a
// file name, so a file named "--list" can be given. A lone "-" stands for
// the standard input (as INPUT) or output (as OUTPUT); a file named "-" is
// written "./-".
#ifndef RUVO_CONVERTER_CORE_ARGUMENTS_H
#define RUVO_CONVERTER_CORE_ARGUMENTS_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utility/exception.h"

namespace converter {

inline constexpr std::u16string_view kStandardStream = u"-";

struct Arguments {
  enum class Mode { Convert, List, Help, Version };
  Mode mode = Mode::Convert;
  // The formats as typed (a type name or an alias); none when not given.
  std::optional<std::u16string> from;
  std::optional<std::u16string> to;
  // The folder of filter libraries as typed; none for the one beside the
  // program.
  std::optional<std::u16string> filters;
  // File names as typed, or kStandardStream. Set in Convert mode only.
  std::u16string input;
  std::u16string output;
};

// A command line the converter cannot run: kind BadUsage, the detail says
// what is wrong. hint() is a second line for the person, such as where to
// find the format names; it may be empty.
class UsageError : public tansy::Exception {
 public:
  explicit UsageError(std::u16string detail, std::u16string hint = {});
  const std::u16string& hint() const { return hint_; }

 private:
  std::u16string hint_;
};

// The arguments after the program's name. The first "--help" (or "-h")
// or "--version" before any error makes the mode Help or Version whatever
// follows. Throws UsageError:
// an unknown option, an option without its value (or with an empty one) or
// given twice, --list with a file or a format, not exactly two files, an
// empty file name.
Arguments parseArguments(const std::vector<std::u16string>& arguments);

}  // namespace converter

#endif
