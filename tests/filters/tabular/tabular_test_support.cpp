#include "tests/filters/tabular/tabular_test_support.h"

#include <gtest/gtest.h>

#include "utility/exception.h"
#include "utility/stream/memory_stream.h"
#include "utility/text/utf8.h"

namespace tabular_test {

FilterLibrary& tabular() {
  static FilterLibrary library(TABULAR_PATH);
  return library;
}

std::string tableOf(const FilterDatabase& database, Interface to) {
  const auto result = convert(to, filter_test::binaryOf(database));
  EXPECT_TRUE(result.ok) << "interface " << to;
  return result.output;
}

std::vector<Command> commandsOf(const std::string& table, Interface from) {
  const auto result = convert(from, table);
  EXPECT_TRUE(result.ok) << "interface " << from;
  if (!result.ok) return {};
  const FilterDatabase database = filter_test::readStrict(result.output);
  EXPECT_TRUE(database.history.empty());
  return database.commands;
}

std::optional<std::u16string> readError(const std::string& table, TableDialect dialect) {
  const Interface from = dialect == TableDialect::Csv ? kFromCsv : kFromTsv;
  tansy::MemoryInputStream in(table);
  FilterDatabase database;
  try {
    readTable(in, dialect, database);
  } catch (const tansy::Exception& e) {
    EXPECT_EQ(e.kind(), tansy::ErrorKind::BadFormat);
    EXPECT_FALSE(convert(from, table).ok) << "the library converted what the reader refused";
    return e.detail();
  }
  EXPECT_TRUE(convert(from, table).ok) << "the library refused what the reader read";
  return std::nullopt;
}

std::string utf8(std::u16string_view text) { return tansy::utf16ToUtf8(text); }

}  // namespace tabular_test
