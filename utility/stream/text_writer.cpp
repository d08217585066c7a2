#include "utility/stream/text_writer.h"

#include <algorithm>

namespace tansy {

namespace {

constexpr std::size_t kTextBufferBytes = 1024;
// Files of many megabytes go through the UTF-16 writer; a larger buffer
// keeps the number of writes to the stream down.
constexpr std::size_t kFileBufferBytes = 8192;

}  // namespace

TextWriter::TextWriter(OutputStream& stream, LineEnd lineEnd)
    : TextWriter(stream, lineEnd, kTextBufferBytes) {}

TextWriter::TextWriter(OutputStream& stream, LineEnd lineEnd, std::size_t bufferBytes)
    : stream_(stream),
      lineEnd_(lineEnd),
      capacity_(bufferBytes & ~std::size_t{1}),
      buffer_(new std::uint8_t[capacity_]) {}

void TextWriter::write(std::u16string_view text) {
  std::size_t next = 0;
  while (next < text.size()) {
    if (used_ == capacity_) drain();
    // Fill what the buffer takes in one tight loop, byte order explicit.
    const std::size_t count = std::min(text.size() - next, (capacity_ - used_) / 2);
    std::uint8_t* out = buffer_.get() + used_;
    for (std::size_t i = 0; i < count; ++i) {
      const char16_t unit = text[next + i];
      out[2 * i] = static_cast<std::uint8_t>(unit & 0xFF);
      out[2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
    used_ += 2 * count;
    next += count;
  }
}

void TextWriter::writeZ(const char16_t* text) { write(std::u16string_view(text)); }

void TextWriter::writeLineEnd() {
  switch (lineEnd_) {
    case LineEnd::CrLf:
      write(u"\r\n");
      break;
    case LineEnd::Lf:
      write(u'\n');
      break;
    case LineEnd::Cr:
      write(u'\r');
      break;
  }
}

void TextWriter::flush() {
  drain();
  stream_.flush();
}

void TextWriter::drain() {
  if (used_ == 0) return;
  const std::size_t n = used_;
  used_ = 0;
  stream_.write(buffer_.get(), n);
}

Utf16Writer::Utf16Writer(OutputStream& target) : TextWriter(target, LineEnd::Lf, kFileBufferBytes) {
  write(u'\xFEFF');
}

}  // namespace tansy
