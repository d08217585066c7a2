// Shared pieces of the converter's tests: the filter libraries staged beside
// the built program, the keyword manager's own conversion to compare the
// program with, and databases.
#ifndef TESTS_CONVERTER_CONVERTER_TEST_SUPPORT_H
#define TESTS_CONVERTER_CONVERTER_TEST_SUPPORT_H

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "command_db/command_list.h"
#include "filters/host/manager.h"

namespace converter_test {

// The "DB_Filters" folder beside the built program, and the two libraries
// in it.
std::u16string filterFolder();
std::u16string stagedLintel();
std::u16string stagedTabular();
// A fake filter library of the keyword manager's tests, by its name
// without extension.
std::u16string fakeLibrary(const std::u16string& name);

// A manager over the staged libraries, made once.
const db_filter::Manager& stagedManager();
// A format of the staged libraries by alias or name; throws when absent.
const db_filter::DataType& stagedType(std::u16string_view aliasOrName);

// What the keyword manager makes of the input: loaded strictly as from (or
// with detection when from is null, name deciding the order of attempts),
// then saved as to.
std::string keywordManagerConversion(const std::string& input, const db_filter::DataType* from,
                                     std::u16string_view name, const db_filter::DataType& to);

// A few commands with usages, some Japanese, one keyword twice.
FilterDatabase sampleList();
// Ver 1.0 bytes as the editor writes them, and read back.
std::string nativeBytes(const FilterDatabase& list);
FilterDatabase readNative(const std::string& bytes);
// Two commands whose table is out of order: refused by the strict readers,
// read by the repairing one.
std::string damagedNativeBytes();

// The commands in command order, as every writer of the native format
// stores them, and the usages as (text, the command's fields, time),
// sorted: compares two databases whatever order their records are in.
std::vector<Command> sortedCommands(const FilterDatabase& list);
using UsageValue = std::tuple<std::u16string, std::u16string, std::u16string, std::u16string,
                              std::u16string, std::uint32_t>;
std::vector<UsageValue> usageValues(const FilterDatabase& list);

}  // namespace converter_test

#endif
