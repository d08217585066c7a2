#include "launcher/core/explorer/message_ring.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

// The positions are byte offsets in [0, capacity). The ring is empty when
// read_ equals write_, so a commit must never make write_ equal read_: a
// record goes where it leaves at least one unit of gap before read_.
//
// A record that does not fit before the end of the buffer goes to the
// start, and the header at the old write position becomes a wrap marker that
// sends the consumer to the start. Since the space behind the marker is
// given up, a record of up to half the buffer fits in an empty ring wherever
// the positions stand, which is what maxPayload() promises; larger ones
// could wait forever and are refused at once.
//
// Ordering: the producer writes the bytes of a record (and the wrap marker)
// and then stores write_ with release; the consumer loads write_ with
// acquire before it reads them. The consumer finishes reading a record
// before it stores read_ with release, and the producer loads read_ with
// acquire before it reuses that space.

namespace {

std::size_t aligned(std::size_t size) { return (size + 7) & ~static_cast<std::size_t>(7); }

}  // namespace

MessageRing::MessageRing(std::size_t capacity) : capacity_(capacity) {
  if (capacity < 32 || capacity % 8 != 0) throw std::invalid_argument("MessageRing capacity");
  buffer_.reset(new unsigned char[capacity]);
}

void MessageRing::writeHeader(std::size_t at, std::uint32_t state, std::size_t length) {
  const std::uint32_t words[2] = {state, static_cast<std::uint32_t>(length)};
  std::memcpy(buffer_.get() + at, words, sizeof words);
}

unsigned char* MessageRing::reserve(std::size_t size) {
  reserved_ = false;
  if (size > maxPayload()) return nullptr;
  const std::size_t need = headerSize + aligned(size);
  const std::size_t write = write_.load(std::memory_order_relaxed);
  const std::size_t read = read_.load(std::memory_order_acquire);
  std::size_t at;
  bool wraps = false;
  if (write >= read) {
    // Free: [write, capacity) and [0, read).
    if (write + need < capacity_ || (write + need == capacity_ && read > 0)) {
      at = write;
    } else if (need < read) {
      at = 0;
      wraps = true;
    } else {
      return nullptr;
    }
  } else {
    // Free: [write, read).
    if (need >= read - write) return nullptr;
    at = write;
  }
  reservedAt_ = at;
  reservedSize_ = size;
  reservedWraps_ = wraps;
  reserved_ = true;
  return buffer_.get() + at + headerSize;
}

void MessageRing::commit(std::size_t size) {
  if (!reserved_ || size > reservedSize_) {
    throw std::logic_error("MessageRing commit without reservation");
  }
  reserved_ = false;
  writeHeader(reservedAt_, full, size);
  if (reservedWraps_) writeHeader(write_.load(std::memory_order_relaxed), wrapMarker, 0);
  std::size_t next = reservedAt_ + headerSize + aligned(size);
  if (next == capacity_) next = 0;
  write_.store(next, std::memory_order_release);
}

bool MessageRing::push(const void* data, std::size_t size) {
  unsigned char* out = reserve(size);
  if (out == nullptr) return false;
  if (size > 0) std::memcpy(out, data, size);
  commit(size);
  return true;
}

bool MessageRing::peek(const unsigned char*& data, std::size_t& size) {
  std::size_t read = read_.load(std::memory_order_relaxed);
  const std::size_t write = write_.load(std::memory_order_acquire);
  for (;;) {
    if (read == write) {
      peeked_ = false;
      return false;
    }
    std::uint32_t words[2];
    std::memcpy(words, buffer_.get() + read, sizeof words);
    if (words[0] == wrapMarker) {
      read = 0;
      read_.store(0, std::memory_order_release);
      continue;
    }
    peekedAt_ = read;
    peekedSize_ = words[1];
    peeked_ = true;
    data = buffer_.get() + read + headerSize;
    size = words[1];
    return true;
  }
}

void MessageRing::pop() {
  if (!peeked_) throw std::logic_error("MessageRing pop without peek");
  peeked_ = false;
  std::size_t next = peekedAt_ + headerSize + aligned(peekedSize_);
  if (next == capacity_) next = 0;
  read_.store(next, std::memory_order_release);
}
