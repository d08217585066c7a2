#include "filters/host/filters_initalizer.h"

#include <memory>
#include <optional>

#include "filters/filter_abi.h"
#include "utility/file/file_entry.h"
#include "utility/file/path.h"
#include "utility/system/dynamic_library.h"
#include "utility/system/executable_path.h"
#include "utility/text/char_class.h"

namespace db_filter {

namespace {

// A library's text, or none when it runs past the limit. A null pointer is
// an empty text.
std::optional<std::u16string> copyText(const char16_t* text) {
  if (text == nullptr) return std::u16string();
  std::size_t length = 0;
  while (text[length] != u'\0') {
    if (++length > FiltersInitalizer::kMaxTextUnits) return std::nullopt;
  }
  return std::u16string(text, length);
}

bool isLibraryName(const std::u16string& name) {
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string::npos) return false;
  return tansy::toLowerCopy(std::u16string_view(name).substr(dot + 1)) ==
         tansy::dynamic_library::fileExtension();
}

}  // namespace

FiltersInitalizer::RegisterDllFail::RegisterDllFail()
    : tansy::Exception(tansy::ErrorKind::Other,
                       u"すべてのデータ変換用インターフェイスが実装されていません。") {}

std::u16string FiltersInitalizer::programFolder() {
  return tansy::joinPath(tansy::directoryPart(tansy::normalizePath(tansy::executablePath())),
                         u"DB_Filters");
}

FiltersInitalizer::FiltersInitalizer(const std::u16string& folder) {
  std::vector<std::u16string> libraries;
  try {
    const tansy::PathEntry entry(folder);
    if (!entry.exists() || !entry.isDirectory()) return;
    for (tansy::EntryEnumerator it(folder); !it.atEnd(); it.next()) {
      const tansy::FoundEntry& found = it.current();
      if (!found.isDirectory() && isLibraryName(found.name())) {
        libraries.push_back(tansy::joinPath(folder, found.name()));
      }
    }
  } catch (...) {
    // A folder that cannot be listed in full gives no filters, not a part of
    // them.
    return;
  }

  for (const std::u16string& path : libraries) {
    std::vector<RegisteredInterface> found;
    try {
      registerLibrary(path, found);
    } catch (const RegisterDllFail&) {
      // What was registered before the bad interface stays.
    } catch (...) {
      found.clear();
    }
    for (RegisteredInterface& r : found) interfaces_.push_back(std::move(r));
  }
}

void FiltersInitalizer::registerLibrary(const std::u16string& path,
                                        std::vector<RegisteredInterface>& found) {
  const tansy::DynamicLibrary library(path);
  const auto getCount =
      reinterpret_cast<GetInterfaceCountFunction>(library.symbol("GetInterfaceCount"));
  const auto getInfo = reinterpret_cast<GetFilterInfoFunction>(library.symbol("GetFilterInfo"));
  if (getCount == nullptr || getInfo == nullptr || library.symbol("Convert") == nullptr)
    throw RegisterDllFail();

  // Whatever a library throws is ended here, while it is still loaded: the
  // exception object's code lives in the library, and the library goes when
  // this function is left.
  std::int32_t count = 0;
  bool answered = true;
  try {
    count = getCount();
  } catch (...) {
    answered = false;
  }
  if (!answered) throw tansy::Exception(u"");
  // The count is signed in the interface: nothing below 1 is a number of
  // interfaces.
  if (count <= 0) return;
  if (count > kMaxInterfaces) count = kMaxInterfaces;
  for (std::int32_t i = 0; i < count; ++i) {
    FilterInfo info{};
    bool described = true;
    try {
      getInfo(i, &info);
    } catch (...) {
      described = false;
    }
    if (!described) throw tansy::Exception(u"");
    std::optional<std::u16string> sourceName = copyText(info.sourceName);
    std::optional<std::u16string> sourcePatterns = copyText(info.sourcePatterns);
    std::optional<std::u16string> destinationName = copyText(info.destinationName);
    std::optional<std::u16string> destinationPatterns = copyText(info.destinationPatterns);
    if (!sourceName || !sourcePatterns || !destinationName || !destinationPatterns) continue;
    RegisteredInterface r;
    r.dllPath = path;
    r.number = static_cast<std::uint32_t>(i);
    r.source = DataType{info.sourceVersion, std::move(*sourceName), splitPatterns(*sourcePatterns)};
    r.destination = DataType{info.destinationVersion, std::move(*destinationName),
                             splitPatterns(*destinationPatterns)};
    if (sameFormat(r.source, r.destination)) throw RegisterDllFail();
    found.push_back(std::move(r));
  }
}

}  // namespace db_filter
