// A buffered InputStream whose unread bytes can be looked at in place: the
// XML reader and the line reader scan the window and copy a token once, when
// it is complete.
#ifndef TANSY_UTILITY_STREAM_LOOKAHEAD_READER_H
#define TANSY_UTILITY_STREAM_LOOKAHEAD_READER_H

#include <cstddef>
#include <cstdint>
#include <vector>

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
  // Produces up to `room` more bytes of content into dst and returns how
  // many; 0 means the end of the data. The plain reader reads its source;
  // the multibyte decoder decodes into UTF-16 here.
  virtual std::size_t produce(std::uint8_t* dst, std::size_t room);

  InputStream& source() { return source_; }

 private:
  InputStream& source_;
  std::vector<std::uint8_t> buffer_;
  std::size_t begin_ = 0;  // consumed offset
  std::size_t end_ = 0;    // filled length
  bool sourceEnded_ = false;
};

}  // namespace tansy

#endif
