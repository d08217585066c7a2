#include "tests/converter/converter_test_support.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "command_db/command_list_reader.h"
#include "command_db/command_list_writer.h"
#include "converter/core/type_names.h"
#include "filters/filter_database.h"
#include "filters/host/filters_initalizer.h"
#include "tests/support/temp_dir.h"
#include "utility/file/path.h"
#include "utility/stream/memory_stream.h"
#include "utility/system/dynamic_library.h"

namespace converter_test {

std::u16string filterFolder() { return tansy::normalizePath(CONVERTER_FILTER_DIR); }

std::u16string stagedLintel() { return filterFolder() + u"/" + CONVERTER_LINTEL_NAME; }

std::u16string stagedTabular() { return filterFolder() + u"/" + CONVERTER_TABULAR_NAME; }

std::u16string fakeLibrary(const std::u16string& name) {
  return tansy::normalizePath(KM_FAKE_DIR) + u"/" + name + u"." +
         std::u16string(tansy::dynamic_library::fileExtension());
}

const db_filter::Manager& stagedManager() {
  static const db_filter::Manager manager(
      db_filter::FiltersInitalizer(filterFolder()).interfaces());
  return manager;
}

const db_filter::DataType& stagedType(std::u16string_view aliasOrName) {
  std::vector<const db_filter::DataType*> types;
  for (const db_filter::DataType& type : stagedManager().typeTable()) types.push_back(&type);
  const db_filter::DataType* type = converter::findNamedType(types, aliasOrName);
  if (type == nullptr)
    throw std::runtime_error("no staged format " +
                             test_support::toUtf8(std::u16string(aliasOrName)));
  return *type;
}

std::string keywordManagerConversion(const std::string& input, const db_filter::DataType* from,
                                     std::u16string_view name, const db_filter::DataType& to) {
  const db_filter::Manager& manager = stagedManager();
  tansy::ViewInputStream in(input);
  db_filter::CommandListSink sink;
  manager.loadStrict(in, from != nullptr ? *from : manager.allFormats(), name, sink);
  return manager.save(sink.list(), to);
}

FilterDatabase sampleList() {
  FilterDatabase list;
  list.commands = {
      {u"notepad", u"C:/Windows/notepad.exe", u"", u"エディタ"},
      {u"メモ", u"C:/Tools/memo.exe", u"-n \"a b\"", u""},
      {u"Calc", u"C:/Windows/calc.exe", u"", u"電卓, 関数つき"},
      {u"notepad", u"C:/Windows/notepad.exe", u"/p", u"印刷"},
      {u"web", u"https://example.com/?q=1&r=2", u"", u"<リンク>"},
  };
  list.history = {
      {u"no", 0, 1000000000u}, {u"n", 0, 1000000100u},  {u"メ", 1, 1000000200u},
      {u"c", 2, 1000000300u},  {u"no", 3, 1000000400u}, {u"w", 4, 1000000500u},
  };
  return list;
}

std::string nativeBytes(const FilterDatabase& list) {
  tansy::MemoryOutputStream out;
  writeCommandList(list, out);
  return out.bytes();
}

FilterDatabase readNative(const std::string& bytes) {
  tansy::ViewInputStream in(bytes);
  return readCommandList(in, ListReadMode::Filter);
}

std::string damagedNativeBytes() {
  FilterDatabase list;
  list.commands = {{u"alpha", u"C:/a.exe", u"", u""}, {u"beta", u"C:/b.exe", u"", u""}};
  std::string bytes = nativeBytes(list);
  // Version, command count, pool length, then the two 20-byte records.
  constexpr std::size_t kRecords = 12;
  constexpr std::size_t kRecord = 20;
  std::swap_ranges(bytes.begin() + kRecords, bytes.begin() + kRecords + kRecord,
                   bytes.begin() + kRecords + kRecord);
  return bytes;
}

std::vector<Command> sortedCommands(const FilterDatabase& list) {
  std::vector<Command> commands = list.commands;
  std::stable_sort(commands.begin(), commands.end(), commandLess);
  return commands;
}

std::vector<UsageValue> usageValues(const FilterDatabase& list) {
  std::vector<UsageValue> values;
  for (const ListedUsage& u : list.history) {
    const Command& c = list.commands.at(u.command);
    values.emplace_back(u.text, c.keyword, c.path, c.args, c.comment, u.time);
  }
  std::sort(values.begin(), values.end());
  return values;
}

}  // namespace converter_test
