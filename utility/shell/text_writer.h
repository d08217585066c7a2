// Writes UTF-16 code units, unchanged and without a byte order mark, into an
// OutputStream through a small buffer.
#ifndef TANSY_UTILITY_SHELL_TEXT_WRITER_H
#define TANSY_UTILITY_SHELL_TEXT_WRITER_H

#include <cstddef>
#include <string_view>

#include "utility/stream/output_stream.h"

namespace tansy {

class TextWriter {
 public:
  enum class LineEnd { CrLf, Lf, Cr };

  // The stream must outlive the writer.
  explicit TextWriter(OutputStream& stream, LineEnd lineEnd = LineEnd::CrLf);
  // Writes what is still buffered; errors are swallowed, since a destructor
  // cannot report them: call flush() to know that the text arrived.
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  void write(std::u16string_view text);
  void write(char16_t unit);
  // Up to the first NUL.
  void writeZ(const char16_t* text);
  void writeLineEnd();
  // Hands the buffered units to the stream and flushes the stream.
  void flush();

 private:
  void drain();

  static constexpr std::size_t capacity = 1024 / sizeof(char16_t);
  OutputStream& stream_;
  LineEnd lineEnd_;
  char16_t buffer_[capacity];
  std::size_t used_ = 0;
};

}  // namespace tansy

#endif
