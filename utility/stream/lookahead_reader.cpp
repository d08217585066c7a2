#include "utility/stream/lookahead_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "utility/exception.h"
#include "utility/stream/buffer_growth.h"

namespace tansy {

namespace {
constexpr std::size_t initialSize = 1024;
}  // namespace

LookaheadReader::LookaheadReader(InputStream& source)
    : source_(source), buffer_(allocateBytes(initialSize)), capacity_(initialSize) {}

LookaheadReader::~LookaheadReader() = default;

LookaheadReader::Window LookaheadReader::window() const {
  return Window{buffer_.get() + begin_, end_ - begin_};
}

LookaheadReader::Window LookaheadReader::extendWindow(std::size_t n) {
  while (end_ - begin_ < n && !contentEnded_) {
    if (!fill(n - (end_ - begin_))) contentEnded_ = true;
  }
  return window();
}

void LookaheadReader::consume(std::size_t n) {
  // More than the window would run past the buffered bytes; the window is
  // all there is to drop.
  begin_ += std::min(n, end_ - begin_);
}

void LookaheadReader::unread(const void* buffer, std::size_t n) {
  if (n == 0) return;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  // The bytes may come from the window itself, which the moves below
  // overwrite.
  std::vector<std::uint8_t> copy;
  if (bytes >= buffer_.get() && bytes < buffer_.get() + capacity_) {
    copy.assign(bytes, bytes + n);
    bytes = copy.data();
  }
  if (begin_ < n) {
    const std::size_t size = end_ - begin_;
    if (capacity_ - size < n) {
      const std::size_t newCapacity = grownSize(capacity_, size + n);
      auto grown = allocateBytes(newCapacity);
      std::memcpy(grown.get() + n, buffer_.get() + begin_, size);
      buffer_ = std::move(grown);
      capacity_ = newCapacity;
    } else {
      std::memmove(buffer_.get() + n, buffer_.get() + begin_, size);
    }
    begin_ = n;
    end_ = n + size;
  }
  begin_ -= n;
  std::memcpy(buffer_.get() + begin_, bytes, n);
  setEnd(false);
}

LookaheadReader::Window LookaheadReader::peek(std::size_t n) {
  Window w = extendWindow(n);
  if (w.size >= n) return Window{w.data, n};
  // Past the end of the data the view reads as zero bytes.
  Room r = room(n - w.size);
  std::memset(r.data, 0, n - w.size);
  return window();
}

LookaheadReader::Window LookaheadReader::peekExact(std::size_t n) {
  Window w = extendWindow(n);
  if (w.size < n) throw Exception(endOfStreamText);
  return Window{w.data, n};
}

// Large reads go through the buffer a buffer's size at a time, so the
// buffer never grows for them.
std::size_t LookaheadReader::read(void* buffer, std::size_t n) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::size_t total = 0;
  while (total < n) {
    Window w = extendWindow(std::min(n - total, capacity_));
    if (w.size == 0) break;
    const std::size_t count = std::min(n - total, w.size);
    std::memcpy(out + total, w.data, count);
    consume(count);
    total += count;
  }
  if (total < n) setEnd();
  return total;
}

std::uint32_t LookaheadReader::available() {
  const std::uint64_t buffered = end_ - begin_;
  if (sourceEnded_)
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(buffered, unknownSize));
  const std::uint32_t rest = source_.available();
  if (rest == unknownSize) return unknownSize;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(buffered + rest, unknownSize));
}

void LookaheadReader::skip(std::uint64_t n) {
  while (n > 0) {
    Window w = extendWindow(static_cast<std::size_t>(std::min<std::uint64_t>(n, capacity_)));
    if (w.size == 0) return;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(n, w.size));
    consume(count);
    n -= count;
  }
}

bool LookaheadReader::fill(std::size_t wanted) {
  if (sourceEnded_) return false;
  // At most the buffer's own size per call: the buffer then grows with the
  // bytes that arrive, never with the size a caller asked for.
  Room r = room(std::min(wanted, capacity_));
  const std::size_t got = source_.read(r.data, r.size);
  commit(got);
  if (got < r.size) sourceEnded_ = true;
  return got > 0;
}

LookaheadReader::Room LookaheadReader::room(std::size_t n) {
  if (capacity_ - end_ < n) {
    const std::size_t size = end_ - begin_;
    if (begin_ > 0) {
      std::memmove(buffer_.get(), buffer_.get() + begin_, size);
      begin_ = 0;
      end_ = size;
    }
    if (capacity_ - end_ < n || capacity_ - end_ < capacity_ / 2) grow(end_ + n);
  }
  return Room{buffer_.get() + end_, capacity_ - end_};
}

void LookaheadReader::commit(std::size_t n) { end_ += std::min(n, capacity_ - end_); }

void LookaheadReader::grow(std::size_t minimum) {
  const std::size_t newCapacity = grownSize(capacity_, minimum);
  auto grown = allocateBytes(newCapacity);
  std::memcpy(grown.get(), buffer_.get() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  buffer_ = std::move(grown);
  capacity_ = newCapacity;
}

}  // namespace tansy
