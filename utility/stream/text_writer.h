// Writers of UTF-16 text: code units, unchanged, as little-endian bytes into
// an OutputStream through a buffer. TextWriter writes text as it is (the
// INI text of internet shortcuts); Utf16Writer, the writer of UTF-16 files,
// puts the byte order mark first.
//
// One rule for both: nothing reaches the stream before the buffer is full
// or flush() is called, and the destructor writes nothing (a destructor
// could not report a failed write, and a save must never look complete when
// it was not). Call flush() to deliver the text and learn that it arrived.
#ifndef TANSY_UTILITY_STREAM_TEXT_WRITER_H
#define TANSY_UTILITY_STREAM_TEXT_WRITER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "utility/stream/output_stream.h"

namespace tansy {

class TextWriter {
 public:
  enum class LineEnd { CrLf, Lf, Cr };

  // The stream must outlive the writer. The buffer holds 1024 bytes.
  explicit TextWriter(OutputStream& stream, LineEnd lineEnd = LineEnd::CrLf);
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  void write(std::u16string_view text);
  void write(char16_t unit) { write(std::u16string_view(&unit, 1)); }
  // Up to the first NUL.
  void writeZ(const char16_t* text);
  void writeLineEnd();
  // Hands the buffered units to the stream and flushes the stream; the
  // stream's errors pass through.
  void flush();

 protected:
  TextWriter(OutputStream& stream, LineEnd lineEnd, std::size_t bufferBytes);

 private:
  void drain();

  OutputStream& stream_;
  LineEnd lineEnd_;
  std::size_t capacity_;  // bytes, even
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t used_ = 0;
};

class Utf16Writer : public TextWriter {
 public:
  // Puts the byte order mark FF FE into the buffer first. Lines end in LF
  // where the caller writes them with writeLineEnd().
  explicit Utf16Writer(OutputStream& target);
};

}  // namespace tansy

#endif
