// Arbitrary bytes read as lines: the first byte picks the line-end mode, the
// rest is multibyte text for an AnsiDecoder, and the same bytes are also read
// as UTF-16LE units.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "utility/exception.h"
#include "utility/stream/ansi_decoder.h"
#include "utility/stream/line_reader.h"
#include "utility/stream/memory_stream.h"

namespace {

// Every line must take at least one unit or its line end, so the number of
// lines is bounded by the text.
void readAll(tansy::LookaheadReader& text, tansy::LineEnd mode, std::size_t units) {
  tansy::LineReader reader(text, mode);
  std::size_t lines = 0;
  std::size_t total = 0;
  while (!reader.isEnd()) {
    total += reader.readLine().size();
    if (++lines > units + 1 || total > units) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto mode = static_cast<tansy::LineEnd>(data[0] % 4);
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    tansy::MemoryInputStream source(bytes, false);
    tansy::AnsiDecoder decoder(source);
    readAll(decoder, mode, bytes.size());
  } catch (const tansy::Exception& e) {
    if (e.kind() != tansy::ErrorKind::BadFormat) std::abort();
  }
  tansy::MemoryInputStream units(bytes);
  tansy::LookaheadReader plain(units);
  readAll(plain, mode, bytes.size() / 2);
  return 0;
}
