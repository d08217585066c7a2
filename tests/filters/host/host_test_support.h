// Shared pieces of the tests of the filter host and of its clients (the
// keyword manager's core, the converter): the filter libraries built beside
// them, a "DB_Filters" folder to put them in, and databases.
#ifndef TESTS_FILTERS_HOST_HOST_TEST_SUPPORT_H
#define TESTS_FILTERS_HOST_HOST_TEST_SUPPORT_H

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "command_db/command_list.h"
#include "tests/support/temp_dir.h"

namespace host_test {

// The path of Lintel built beside the tests, and of a fake library (by its
// name without extension).
std::u16string lintelPath();
std::u16string fakeLibrary(const std::u16string& name);

// A fresh folder with a "DB_Filters" folder inside.
class FilterFolder {
 public:
  FilterFolder();
  // Copies the library in, under its own name or the one given.
  void add(const std::u16string& library, const std::u16string& asName = {});
  // Any file, for things that only look like libraries.
  void addFile(const std::u16string& name, const std::string& bytes);
  const std::u16string& path() const { return filters_; }
  const test_support::TempDir& root() const { return root_; }

 private:
  test_support::TempDir root_;
  std::u16string filters_;
};

void copyFile(const std::u16string& from, const std::u16string& to);

// A few commands with usages, some Japanese, one keyword twice.
FilterDatabase sampleList();
// Ver 1.0 bytes as the editor writes them.
std::string nativeBytes(const FilterDatabase& list);
// The usages as (text, the command's fields, time), sorted: compares two
// databases' histories whatever order their records are in.
using UsageValue = std::tuple<std::u16string, std::u16string, std::u16string, std::u16string,
                              std::u16string, std::uint32_t>;
std::vector<UsageValue> usageValues(const FilterDatabase& list);
// The commands in command order, as every writer of the native format
// stores them.
std::vector<Command> sortedCommands(const FilterDatabase& list);

}  // namespace host_test

#endif
