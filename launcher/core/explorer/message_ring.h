// A byte ring through which one thread hands records to one other thread
// without a lock: the channel between the launcher's window thread and its
// folder reader, one ring in each direction.
#ifndef RUVO_LAUNCHER_CORE_EXPLORER_MESSAGE_RING_H
#define RUVO_LAUNCHER_CORE_EXPLORER_MESSAGE_RING_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// Records are a header of two 32-bit words (state, payload length) and the
// payload, each record starting at a multiple of 8 bytes. Exactly one thread
// calls the producer functions and exactly one the consumer functions; a
// record becomes visible to the consumer only when it is committed, whole.
class MessageRing {
 public:
  static constexpr std::size_t headerSize = 8;

  // capacity: a multiple of 8, at least 32.
  explicit MessageRing(std::size_t capacity);
  MessageRing(const MessageRing&) = delete;
  MessageRing& operator=(const MessageRing&) = delete;

  std::size_t capacity() const { return capacity_; }
  // The largest payload that fits whenever the consumer has taken every
  // record; a larger one never fits.
  std::size_t maxPayload() const { return capacity_ / 2 - headerSize; }

  // Producer. Room for a payload of up to size bytes, to be filled and then
  // committed, or null when the ring has no room for it now (always for a
  // size above maxPayload()). A new reserve() gives up an uncommitted one.
  unsigned char* reserve(std::size_t size);
  // Publishes the reserved record with its real payload length, at most the
  // size reserved.
  void commit(std::size_t size);
  // reserve, copy and commit; false when there is no room now.
  bool push(const void* data, std::size_t size);

  // Consumer. The oldest committed record, which stays in the ring until
  // pop(); false when there is none.
  bool peek(const unsigned char*& data, std::size_t& size);
  // Removes the record of the last successful peek().
  void pop();

 private:
  enum State : std::uint32_t { full = 1, wrapMarker = 2 };

  void writeHeader(std::size_t at, std::uint32_t state, std::size_t length);

  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t capacity_;

  // Where the producer writes next: every record before it is committed.
  // Written by the producer only.
  alignas(64) std::atomic<std::size_t> write_{0};
  // Where the consumer reads next: everything from here up to write_ is
  // still unread. Written by the consumer only.
  alignas(64) std::atomic<std::size_t> read_{0};

  // The producer's reservation.
  alignas(64) std::size_t reservedAt_ = 0;
  std::size_t reservedSize_ = 0;
  bool reserved_ = false;
  bool reservedWraps_ = false;

  // The consumer's peeked record.
  alignas(64) std::size_t peekedAt_ = 0;
  std::size_t peekedSize_ = 0;
  bool peeked_ = false;
};

#endif
