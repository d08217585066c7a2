#include "filters/callback_streams.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::size_t kLargestPiece = 0xFFFFFFFFu;

}  // namespace

std::size_t CallbackInputStream::read(void* buffer, std::size_t n) {
  auto* to = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    const auto piece = static_cast<std::uint32_t>(std::min(n - done, kLargestPiece));
    const std::uint32_t delivered = std::min(args_.read(args_.context, to + done, piece), piece);
    done += delivered;
    if (delivered < piece) {
      setEnd();
      break;
    }
  }
  return done;
}

void CallbackOutputStream::write(const void* buffer, std::size_t n) {
  const auto* from = static_cast<const unsigned char*>(buffer);
  do {
    const auto piece = static_cast<std::uint32_t>(std::min(n, kLargestPiece));
    args_.write(args_.context, from, piece);
    from += piece;
    n -= piece;
  } while (n > 0);
}
