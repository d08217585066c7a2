// The XML reader over both character sources. Input: one flag byte (bit 0
// picks the multibyte source), eight choice bytes for the walker, then the
// document's bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz/utility/xml/xml_walker.h"
#include "utility/exception.h"
#include "utility/stream/ansi_decoder.h"
#include "utility/stream/lookahead_reader.h"
#include "utility/stream/memory_stream.h"
#include "utility/xml/xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 9;
  if (size < kHeader) return 0;
  const bool multibyte = (data[0] & 1) != 0;
  xml_fuzz::ChoiceTape tape(data + 1, kHeader - 1);
  tansy::MemoryInputStream bytes(
      std::string_view(reinterpret_cast<const char*>(data + kHeader), size - kHeader), false);
  std::unique_ptr<tansy::LookaheadReader> source;
  if (multibyte) {
    source = std::make_unique<tansy::AnsiDecoder>(bytes);
  } else {
    source = std::make_unique<tansy::LookaheadReader>(bytes);
  }
  tansy::XmlReader reader(*source);
  try {
    xml_fuzz::walkDocument(reader, tape);
  } catch (const tansy::Exception&) {
    // Bad input is reported, which is all that is asked.
  }
  return 0;
}
