#include "utility/stream/ansi_encoder.h"

#include <algorithm>
#include <cstring>

#include "utility/exception.h"
#include "utility/text/cp932.h"

namespace tansy {

AnsiEncoder::AnsiEncoder(OutputStream& target) : target_(target) {}

void AnsiEncoder::write(const void* buffer, std::size_t n) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  if (hasPendingByte_ && n > 0) {
    const std::uint8_t pair[2] = {pendingByte_, bytes[0]};
    char16_t unit;
    std::memcpy(&unit, pair, sizeof unit);
    hasPendingByte_ = false;
    encode(&unit, 1);
    ++bytes;
    --n;
  }
  // Units are copied out in slices, since the caller's bytes need not be
  // aligned for char16_t.
  char16_t slice[bufferSize / 2];
  while (n >= sizeof(char16_t)) {
    const std::size_t count = std::min(n / sizeof(char16_t), sizeof slice / sizeof slice[0]);
    std::memcpy(slice, bytes, count * sizeof(char16_t));
    encode(slice, count);
    bytes += count * sizeof(char16_t);
    n -= count * sizeof(char16_t);
  }
  if (n == 1) {
    pendingByte_ = bytes[0];
    hasPendingByte_ = true;
  }
}

void AnsiEncoder::writeText(std::u16string_view text) {
  while (!text.empty()) {
    const std::size_t count = std::min<std::size_t>(text.size(), bufferSize / 2);
    encode(text.data(), count);
    text.remove_prefix(count);
  }
}

void AnsiEncoder::flush() {
  writeBuffer();
  target_.flush();
}

// A BMP character maps to CP932 on its own, so the text may be cut between
// any two units; a surrogate has no CP932 form either alone or in a pair.
void AnsiEncoder::encode(const char16_t* units, std::size_t count) {
  while (count > 0) {
    if (bufferSize - used_ < 2) writeBuffer();
    const std::size_t take = std::min(count, (bufferSize - used_) / 2);
    const std::size_t written = encodeCp932(units, take, buffer_ + used_);
    if (written == cp932Invalid) throw Exception(ErrorKind::BadFormat, u"");
    used_ += written;
    units += take;
    count -= take;
  }
}

void AnsiEncoder::writeBuffer() {
  if (used_ == 0) return;
  const std::size_t n = used_;
  used_ = 0;
  target_.write(buffer_, n);
}

}  // namespace tansy
