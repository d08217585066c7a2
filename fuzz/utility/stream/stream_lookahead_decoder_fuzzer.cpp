// Arbitrary bytes through AnsiDecoder, driven by a sequence of window calls
// taken from the input: the first byte gives the number of 3-byte calls
// (kind, 16-bit argument) that follow, the rest is the multibyte text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "utility/exception.h"
#include "utility/stream/ansi_decoder.h"
#include "utility/stream/memory_stream.h"

namespace {

void touch(tansy::LookaheadReader::Window w) {
  // Every byte of the window must be readable.
  volatile std::uint8_t sum = 0;
  for (std::size_t i = 0; i < w.size; ++i) sum = sum + w.data[i];
}

void drive(const std::uint8_t* calls, std::size_t callCount, const std::uint8_t* text,
           std::size_t textSize) {
  tansy::MemoryInputStream source(std::string(reinterpret_cast<const char*>(text), textSize),
                                  calls[0] & 1);
  tansy::AnsiDecoder decoder(source);
  std::vector<std::uint8_t> scratch;
  for (std::size_t i = 0; i < callCount; ++i) {
    const std::uint8_t* call = calls + 1 + 3 * i;
    const std::size_t n = call[1] | (call[2] << 8);
    switch (call[0] % 7) {
      case 0:
        touch(decoder.extendWindow(n));
        break;
      case 1: {
        const std::size_t before = decoder.window().size;
        decoder.consume(n);
        if (decoder.window().size != before - std::min(n, before)) std::abort();
        break;
      }
      case 2: {
        const tansy::LookaheadReader::Window w = decoder.peek(n);
        if (w.size > n) std::abort();
        for (std::size_t k = w.size; k < n; ++k) {
          if (w.data[k] != 0) std::abort();
        }
        touch(w);
        break;
      }
      case 3: {
        scratch.resize(n);
        const std::size_t got = decoder.read(scratch.data(), n);
        if (got > n) std::abort();
        // What goes back must come out again.
        decoder.unread(scratch.data(), got);
        const tansy::LookaheadReader::Window w = decoder.peek(got);
        if (w.size != got || (got > 0 && std::memcmp(w.data, scratch.data(), got) != 0))
          std::abort();
        break;
      }
      case 4:
        decoder.skip(n);
        break;
      case 5: {
        const std::uint8_t bytes[3] = {call[1], call[2], 0};
        decoder.unread(bytes, call[1] % 4);
        break;
      }
      default:
        scratch.resize(n);
        try {
          decoder.readExact(scratch.data(), n);
        } catch (const tansy::Exception& e) {
          if (e.kind() != tansy::ErrorKind::Other) throw;
        }
        break;
    }
  }
  // Whatever is left decodes to the end or fails cleanly.
  while (decoder.extendWindow(decoder.window().size + 2048).size > 0) {
    decoder.consume(decoder.window().size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t callCount = data[0];
  if (1 + 3 * callCount > size) callCount = (size - 1) / 3;
  const std::size_t head = 1 + 3 * callCount;
  try {
    drive(data, callCount, data + head, size - head);
  } catch (const tansy::Exception& e) {
    if (e.kind() != tansy::ErrorKind::BadFormat) std::abort();
  }
  return 0;
}
