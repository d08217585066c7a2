#include "utility/stream/utf16_stream.h"

namespace tansy {

void skipByteOrderMark(LookaheadReader& reader) {
  const LookaheadReader::Window w = reader.peek(2);
  if (w.size == 2 && w.data[0] == 0xFF && w.data[1] == 0xFE) reader.consume(2);
}

Utf16Writer::Utf16Writer(OutputStream& target) : target_(target) { write(u'\xFEFF'); }

void Utf16Writer::write(std::u16string_view text) {
  for (char16_t unit : text) {
    if (used_ == bufferSize) writeBuffer();
    buffer_[used_++] = static_cast<std::uint8_t>(unit & 0xFF);
    buffer_[used_++] = static_cast<std::uint8_t>(unit >> 8);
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
