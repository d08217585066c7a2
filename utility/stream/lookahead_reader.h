// A buffered InputStream whose unread bytes can be looked at in place: the
// XML reader and the line reader scan the window and copy a token once, when
// it is complete.
#ifndef TANSY_UTILITY_STREAM_LOOKAHEAD_READER_H
#define TANSY_UTILITY_STREAM_LOOKAHEAD_READER_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "utility/stream/input_stream.h"

namespace tansy {

class LookaheadReader : public InputStream {
 public:
  // Unread bytes in the buffer; valid until the next call that extends,
  // consumes, unreads or reads.
  struct Window {
    const std::uint8_t* data;
    std::size_t size;
  };

  // The source must outlive the reader.
  explicit LookaheadReader(InputStream& source);
  ~LookaheadReader() override;

  Window window() const;
  // Makes at least n unread bytes buffered if the source still has them;
  // shorter only at the end of the data.
  Window extendWindow(std::size_t n);
  void consume(std::size_t n);
  // Puts n bytes back in front of the read position.
  void unread(const void* buffer, std::size_t n);
  // The next n bytes without consuming them; the part past the end of the
  // data reads as zero bytes, and size is the number of real bytes.
  Window peek(std::size_t n);
  // As peek, but throws the end-of-stream exception when fewer than n remain.
  Window peekExact(std::size_t n);

  std::size_t read(void* buffer, std::size_t n) override;
  std::uint32_t available() override;
  void skip(std::uint64_t n) override;

 protected:
  struct Room {
    std::uint8_t* data;
    std::size_t size;
  };

  // Appends more content to the buffer through room() and commit() and
  // returns false at the end of the data. `wanted` is how many more bytes the
  // caller waits for; an implementation may bring more or, when its content
  // comes in pieces, fewer, but it brings at least one byte unless it returns
  // false. The plain reader reads its source here; the multibyte decoder
  // decodes into UTF-16.
  virtual bool fill(std::size_t wanted);

  // Free space at the end of the buffer of at least n bytes. Consumed bytes
  // move to the front first; the buffer grows geometrically when that is not
  // enough, or when it would leave less than half the buffer free, so filling
  // costs linear time however the window is used. Invalidates the window.
  Room room(std::size_t n);
  // Appends n bytes written into the last room().
  void commit(std::size_t n);
  // The free space a room() call could offer without growing.
  std::size_t freeSpace() const { return capacity_ - (end_ - begin_); }
  // True once fill() returned false.
  bool contentEnded() const { return contentEnded_; }

 private:
  void grow(std::size_t minimum);

  InputStream& source_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;  // consumed offset
  std::size_t end_ = 0;    // filled length
  bool contentEnded_ = false;
  bool sourceEnded_ = false;
};

}  // namespace tansy

#endif
