#include "tests/filters/host/host_test_support.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "command_db/command_list_writer.h"
#include "filters/filter_database.h"
#include "utility/file/path.h"
#include "utility/stream/memory_stream.h"
#include "utility/system/dynamic_library.h"

namespace host_test {

std::u16string lintelPath() { return tansy::normalizePath(KM_LINTEL_PATH); }

std::u16string fakeLibrary(const std::u16string& name) {
  return tansy::normalizePath(KM_FAKE_DIR) + u"/" + name + u"." +
         std::u16string(tansy::dynamic_library::fileExtension());
}

void copyFile(const std::u16string& from, const std::u16string& to) {
  std::filesystem::copy_file(std::filesystem::path(from), std::filesystem::path(to),
                             std::filesystem::copy_options::overwrite_existing);
}

FilterFolder::FilterFolder() : filters_(root_.file(u"DB_Filters")) {
  std::filesystem::create_directory(std::filesystem::path(filters_));
}

void FilterFolder::add(const std::u16string& library, const std::u16string& asName) {
  copyFile(library, filters_ + u"/" + (asName.empty() ? tansy::namePart(library) : asName));
}

void FilterFolder::addFile(const std::u16string& name, const std::string& bytes) {
  root_.writeFile(u"DB_Filters/" + name, bytes);
}

FilterDatabase sampleList() {
  FilterDatabase list;
  list.commands = {
      {u"notepad", u"C:/Windows/notepad.exe", u"", u"エディタ"},
      {u"メモ", u"C:/Tools/memo.exe", u"-n", u""},
      {u"Calc", u"C:/Windows/calc.exe", u"", u"電卓"},
      {u"notepad", u"C:/Windows/notepad.exe", u"/p", u"印刷"},
      {u"web", u"https://example.com/", u"", u""},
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

std::vector<UsageValue> usageValues(const FilterDatabase& list) {
  std::vector<UsageValue> values;
  for (const ListedUsage& u : list.history) {
    const Command& c = list.commands.at(u.command);
    values.emplace_back(u.text, c.keyword, c.path, c.args, c.comment, u.time);
  }
  std::sort(values.begin(), values.end());
  return values;
}

std::vector<Command> sortedCommands(const FilterDatabase& list) {
  std::vector<Command> commands = list.commands;
  std::stable_sort(commands.begin(), commands.end(), commandLess);
  return commands;
}

}  // namespace host_test
