#include "utility/stream/utf16_stream.h"

#include <algorithm>

namespace tansy {

void skipByteOrderMark(LookaheadReader& reader) {
  const LookaheadReader::Window w = reader.peek(2);
  if (w.size == 2 && w.data[0] == 0xFF && w.data[1] == 0xFE) reader.consume(2);
}

Utf16Writer::Utf16Writer(OutputStream& target) : target_(target) { write(u'\xFEFF'); }

void Utf16Writer::write(std::u16string_view text) {
  std::size_t next = 0;
  while (next < text.size()) {
    if (used_ == bufferSize) writeBuffer();
    // Fill what the buffer takes in one tight loop, byte order explicit.
    const std::size_t count = std::min(text.size() - next, (bufferSize - used_) / 2);
    std::uint8_t* out = buffer_ + used_;
    for (std::size_t i = 0; i < count; ++i) {
      const char16_t unit = text[next + i];
      out[2 * i] = static_cast<std::uint8_t>(unit & 0xFF);
      out[2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
    used_ += 2 * count;
    next += count;
  }
}

void Utf16Writer::flush() {
  writeBuffer();
  target_.flush();
}

void Utf16Writer::writeBuffer() {
  if (used_ == 0) return;
  const std::size_t n = used_;
  used_ = 0;
  target_.write(buffer_, n);
}

}  // namespace tansy
