#include "utility/shell/text_writer.h"

#include <algorithm>

namespace tansy {

TextWriter::TextWriter(OutputStream& stream, LineEnd lineEnd)
    : stream_(stream), lineEnd_(lineEnd) {}

TextWriter::~TextWriter() {
  try {
    drain();
  } catch (...) {
  }
}

void TextWriter::write(std::u16string_view text) {
  while (!text.empty()) {
    if (used_ == capacity) drain();
    const std::size_t n = std::min(text.size(), capacity - used_);
    std::copy(text.begin(), text.begin() + n, buffer_ + used_);
    used_ += n;
    text.remove_prefix(n);
  }
}

void TextWriter::write(char16_t unit) { write(std::u16string_view(&unit, 1)); }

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
  // Little-endian code units, written as the machine holds them: both
  // builds run on little-endian processors only.
  const std::size_t n = used_;
  used_ = 0;
  stream_.write(buffer_, n * sizeof(char16_t));
}

}  // namespace tansy
