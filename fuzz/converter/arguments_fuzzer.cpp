// The converter's command line over arbitrary argument lists built from its
// own words: whatever parses must ask for something runnable, and the
// format names and output name it carries are looked up without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "converter/core/arguments.h"
#include "converter/core/type_names.h"
#include "filters/host/manager.h"

namespace {

// Byte 0 ends an argument; the others pick a piece, so that options,
// values and separators meet often.
const char16_t* const kPieces[] = {
    u"--from", u"--to", u"--filters", u"--list", u"--help",
    u"-h",     u"--",   u"-",         u"=",      u"xml",
    u"XML",    u"auto", u"repair",    u"ruvo10", u"a",
    u".xml",   u"/",    u"\\",        u"cmd_db", u"すべてのファイル形式",
    u" ",      u"*",    u"--from=",   u"--to=",  u"-x",
};
constexpr std::size_t kPieceCount = sizeof kPieces / sizeof kPieces[0];

std::vector<std::u16string> argumentsOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::u16string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back() += kPieces[(data[i] - 1) % kPieceCount];
    }
  }
  return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const db_filter::Manager manager;
  std::vector<const db_filter::DataType*> types;
  for (const db_filter::DataType& type : manager.typeTable()) types.push_back(&type);

  converter::Arguments parsed;
  try {
    parsed = converter::parseArguments(argumentsOf(data, size));
  } catch (const converter::UsageError& e) {
    if (e.detail().empty()) std::abort();
    return 0;
  }
  for (const auto* value : {&parsed.from, &parsed.to, &parsed.filters}) {
    if (*value && (*value)->empty()) std::abort();
  }
  switch (parsed.mode) {
    case converter::Arguments::Mode::Convert:
      if (parsed.input.empty() || parsed.output.empty()) std::abort();
      if (parsed.from) (void)converter::findNamedType(types, *parsed.from);
      if (parsed.to) (void)converter::findNamedType(types, *parsed.to);
      (void)converter::typesForFileName(manager.saveList(), parsed.output);
      break;
    case converter::Arguments::Mode::List:
      if (!parsed.input.empty() || parsed.from || parsed.to) std::abort();
      break;
    case converter::Arguments::Mode::Help:
    case converter::Arguments::Mode::Version:
      break;
  }
  return 0;
}
