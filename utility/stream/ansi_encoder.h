// UTF-16 text written out as multibyte (CP932) bytes: an OutputStream whose
// write() takes UTF-16 code units (n is a count of bytes, two per unit, in
// memory order) and passes their CP932 form to the target through a
// 1024-byte buffer.
#ifndef TANSY_UTILITY_STREAM_ANSI_ENCODER_H
#define TANSY_UTILITY_STREAM_ANSI_ENCODER_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "utility/stream/output_stream.h"

namespace tansy {

class AnsiEncoder : public OutputStream {
 public:
  // The target must outlive the encoder. Nothing reaches it before the
  // buffer is full or flush() is called; the destructor writes nothing.
  explicit AnsiEncoder(OutputStream& target);

  // Text without an exact CP932 form throws Exception(BadFormat, "").
  void write(const void* buffer, std::size_t n) override;
  void writeText(std::u16string_view text);
  // Writes the buffer out and flushes the target.
  void flush() override;

 private:
  void encode(const char16_t* units, std::size_t count);
  void writeBuffer();

  static constexpr std::size_t bufferSize = 1024;

  OutputStream& target_;
  std::uint8_t buffer_[bufferSize];
  std::size_t used_ = 0;
  // The first byte of a code unit whose second byte has not come yet.
  std::uint8_t pendingByte_ = 0;
  bool hasPendingByte_ = false;
};

}  // namespace tansy

#endif
