// Running conversions through the loaded library, and building their inputs.
#ifndef TESTS_FILTERS_FILTER_TEST_SUPPORT_H
#define TESTS_FILTERS_FILTER_TEST_SUPPORT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filters/filter_database.h"
#include "tests/filters/filter_library.h"

namespace filter_test {

// The library built beside the tests, loaded once for the program.
FilterLibrary& lintel();

struct Conversion {
  bool ok = false;
  std::string output;
  // Source bytes delivered when the first byte was written (input size when
  // nothing was written).
  std::size_t deliveredAtFirstWrite = 0;
  std::size_t writeCalls = 0;
};

// Runs interface index of the library over the input through memory
// callbacks: the read callback delivers what is asked (fewer only at the
// end), the write callback collects the output. Without a library, Lintel's.
Conversion convert(FilterLibrary& library, std::int32_t index, const std::string& input);
inline Conversion convert(std::int32_t index, const std::string& input) {
  return convert(lintel(), index, input);
}

// Ver 1.0 files. binaryOf: through the filters' own writer. rawFile: the
// records exactly as given (any order, repeats, any indices), pools built
// from their strings.
std::string binaryOf(const FilterDatabase& database);
FilterDatabase readStrict(const std::string& bytes);

struct RawCommand {
  std::u16string keyword, lowerKeyword, path, args, comment;
};
struct RawUsage {
  std::u16string text;
  std::uint32_t command;
  std::uint32_t time;
};
std::string rawFile(const std::vector<RawCommand>& commands, const std::vector<RawUsage>& history);

// Text as the formats store it.
std::string utf16le(std::u16string_view text);
std::string cp932(std::u16string_view text);
std::u16string fromCp932(const std::string& bytes);

// Commands and history as comparable values: a usage as (text, the command's
// fields, time).
struct Usage {
  std::u16string text;
  Command command;
  std::uint32_t time;
  bool operator==(const Usage& o) const {
    return text == o.text && command == o.command && time == o.time;
  }
  bool operator<(const Usage& o) const;
};
std::vector<Usage> usagesOf(const FilterDatabase& database);  // sorted

}  // namespace filter_test

#endif
