// The INI reader and the internet shortcut reader over arbitrary bytes: both
// must end in a result or a tansy::Exception, and what the parser keeps
// must be found again by name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "utility/exception.h"
#include "utility/shell/ini_document.h"
#include "utility/shell/internet_shortcut.h"
#include "utility/stream/memory_stream.h"

namespace {

// Lines split at LF, as a plain UTF-16 source would hand them over.
class SplitLines : public tansy::LineSource {
 public:
  explicit SplitLines(std::u16string text) : text_(std::move(text)) {}
  bool nextLine(std::u16string& line) override {
    if (at_ > text_.size()) return false;
    std::size_t end = text_.find(u'\n', at_);
    if (end == std::u16string::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    at_ = end + 1;
    return true;
  }

 private:
  std::u16string text_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    tansy::MemoryInputStream stream(bytes);
    tansy::readInternetShortcutUrl(stream);
  } catch (const tansy::Exception&) {}

  // The same bytes as UTF-16 units straight into the document.
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  SplitLines lines(text);
  tansy::IniDocument document;
  document.parse(lines);
  // Every section can be found again by its name, and its first key in it.
  for (const auto& section : document.sections()) {
    const tansy::IniDocument::Section* found = document.section(section.name);
    if (!found || found->name != section.name) std::abort();
    if (!section.pairs.empty() && !document.value(section.name, section.pairs.front().first)) {
      std::abort();
    }
  }
  return 0;
}
