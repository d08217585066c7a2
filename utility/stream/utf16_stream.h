// UTF-16LE text streams. A UTF-16 reader is simply a LookaheadReader read as
// 2-byte little-endian code units; a document that declares itself may start
// with the byte order mark, which the reader skips. The writer always puts
// the mark first.
#ifndef TANSY_UTILITY_STREAM_UTF16_STREAM_H
#define TANSY_UTILITY_STREAM_UTF16_STREAM_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "utility/stream/lookahead_reader.h"
#include "utility/stream/output_stream.h"

namespace tansy {

// Consumes FF FE if the data starts with it; anything else stays unread.
void skipByteOrderMark(LookaheadReader& reader);

class Utf16Writer {
 public:
  // Writes the byte order mark FF FE into its buffer; the target must
  // outlive the writer. Nothing reaches the target before the buffer is full
  // or flush() is called; the destructor writes nothing.
  explicit Utf16Writer(OutputStream& target);

  // The code units as they are, little-endian.
  void write(std::u16string_view text);
  void write(char16_t unit) { write(std::u16string_view(&unit, 1)); }
  // Writes the buffer out and flushes the target.
  void flush();

 private:
  void writeBuffer();

  static constexpr std::size_t bufferSize = 4096;

  OutputStream& target_;
  std::uint8_t buffer_[bufferSize];
  std::size_t used_ = 0;
};

}  // namespace tansy

#endif
