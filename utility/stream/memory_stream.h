// Streams over bytes in memory: the filters' callback data, standard input
// read whole, the steps of a conversion, and test fixtures.
#ifndef TANSY_UTILITY_STREAM_MEMORY_STREAM_H
#define TANSY_UTILITY_STREAM_MEMORY_STREAM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

namespace tansy {

// Over bytes that someone else keeps alive, read without a copy: the steps
// of a conversion pass their whole output on this way, and benchmarks read
// their fixture so. With knownSize false, available() answers unknownSize.
class ViewInputStream : public InputStream {
 public:
  // The bytes must outlive the stream.
  explicit ViewInputStream(std::string_view bytes, bool knownSize = true)
      : bytes_(bytes), knownSize_(knownSize) {}

  std::size_t read(void* buffer, std::size_t n) override;
  std::uint32_t available() override;

  std::size_t position() const { return position_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  bool knownSize_;
};

namespace memory_stream_detail {
// Holds the copy, so that it is made before the view over it.
struct OwnedBytes {
  std::string bytes;
};
}  // namespace memory_stream_detail

// Over a copy of the bytes of its own.
class MemoryInputStream : private memory_stream_detail::OwnedBytes, public ViewInputStream {
 public:
  // The bytes are copied. With knownSize false, available() answers
  // unknownSize, as a pipe would.
  explicit MemoryInputStream(std::string_view bytes, bool knownSize = true)
      : OwnedBytes{std::string(bytes)}, ViewInputStream(OwnedBytes::bytes, knownSize) {}
  MemoryInputStream(const MemoryInputStream&) = delete;
  MemoryInputStream& operator=(const MemoryInputStream&) = delete;
};

class MemoryOutputStream : public OutputStream {
 public:
  void write(const void* buffer, std::size_t n) override;
  void flush() override;

  const std::string& bytes() const { return bytes_; }
  // The bytes written, handed over without a copy; the stream is empty
  // after it.
  std::string takeBytes() { return std::exchange(bytes_, std::string()); }
  std::size_t flushCount() const { return flushCount_; }

 private:
  std::string bytes_;
  std::size_t flushCount_ = 0;
};

}  // namespace tansy

#endif
