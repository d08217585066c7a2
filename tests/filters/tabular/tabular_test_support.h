// The spreadsheet filter library as the keyword manager loads it, and the
// tables its tests build and read.
#ifndef TESTS_FILTERS_TABULAR_TABULAR_TEST_SUPPORT_H
#define TESTS_FILTERS_TABULAR_TABULAR_TEST_SUPPORT_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filters/filter_database.h"
#include "filters/tabular/table_format.h"
#include "tests/filters/filter_library.h"
#include "tests/filters/filter_test_support.h"

namespace tabular_test {

// The interfaces of the library, by what they convert.
enum Interface : std::int32_t { kToCsv = 0, kFromCsv = 1, kToTsv = 2, kFromTsv = 3 };

// The library built beside the tests, loaded once for the program.
FilterLibrary& tabular();

inline filter_test::Conversion convert(std::int32_t index, const std::string& input) {
  return filter_test::convert(tabular(), index, input);
}

// The table of a database, through the library (interface kToCsv or
// kToTsv); fails the test when the conversion fails.
std::string tableOf(const FilterDatabase& database, Interface to);

// The commands of a table read back through the library into ver 1.0
// (interface kFromCsv or kFromTsv); fails the test when the conversion fails
// or the result has history.
std::vector<Command> commandsOf(const std::string& table, Interface from);

// The detail of the BadFormat error that reading the table directly throws,
// or nothing when it reads (and then the library must convert it too); the
// library must refuse what the reader refuses.
std::optional<std::u16string> readError(const std::string& table, TableDialect dialect);

// The bytes as UTF-8, for building tables with Japanese text.
std::string utf8(std::u16string_view text);

}  // namespace tabular_test

#endif
