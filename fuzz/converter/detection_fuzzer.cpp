// Format detection over the filter libraries staged beside the converter,
// on arbitrary bytes under names that claim each format or none: whatever
// it decides, a reader that checks nothing never reads bytes whose name
// claims a format that checks them, empty input is read only by the name's
// own format, and a refusal always says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "filters/host/filters_initalizer.h"
#include "filters/host/manager.h"
#include "utility/file/path.h"
#include "utility/stream/memory_stream.h"
#include "utility/system/dynamic_library.h"

namespace {

// The first byte picks the name.
const char16_t* const kNames[] = {
    u"",         u"DB.ruvo_bin_10", u"list.xml",  u"old.CmdDB", u"cmd_db",
    u"list.kws", u"table.csv",      u"table.tsv", u"data.dat",  u"LIST.XML",
};
constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];

const db_filter::DataType* keywordFile(const db_filter::Manager& manager) {
  for (const db_filter::DataType* type : manager.loadList()) {
    if (type->type_name == u"RealOpener キーワードファイル") return type;
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::u16string folder = tansy::normalizePath(CONVERTER_FILTER_DIR);
  // Held for the whole run: the manager loads and frees a library for every
  // conversion, and a library that is really unloaded takes its coverage
  // counters with it while the fuzzer still counts on them.
  static const std::u16string extension(tansy::dynamic_library::fileExtension());
  static const tansy::DynamicLibrary lintel(folder + u"/libLintel." + extension);
  static const tansy::DynamicLibrary tabular(folder + u"/libTabular." + extension);
  static const db_filter::Manager manager(db_filter::FiltersInitalizer(folder).interfaces());
  static const db_filter::DataType* const keywords = keywordFile(manager);
  if (keywords == nullptr) std::abort();
  if (size == 0) return 0;
  const std::u16string_view name = kNames[data[0] % kNameCount];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  tansy::ViewInputStream in(bytes);
  db_filter::CommandListSink sink;
  try {
    manager.loadWithDetection(in, nullptr, name, sink);
  } catch (const db_filter::Manager::ConvertFail& e) {
    if (e.code() != db_filter::Manager::ConvertFail::kNotDetected || e.detail().empty())
      std::abort();
    return 0;
  }
  const db_filter::DataType* read = sink.loaded();
  if (read == nullptr) std::abort();
  const bool claimedByName = db_filter::matchesAnyPattern(*read, name);
  if (bytes.empty() && !claimedByName) std::abort();
  if (read == keywords && !claimedByName) {
    for (const db_filter::DataType* type : manager.loadList()) {
      // Every other format's reader checks its data.
      if (type != keywords && type != &manager.allFormats() &&
          db_filter::matchesAnyPattern(*type, name)) {
        std::abort();
      }
    }
  }
  return 0;
}
