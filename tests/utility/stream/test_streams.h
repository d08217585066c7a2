// Streams for tests: a source that records the size of every read, and a
// target that fails as a full disk would once it has taken a given number
// of bytes.
#ifndef TESTS_UTILITY_STREAM_TEST_STREAMS_H
#define TESTS_UTILITY_STREAM_TEST_STREAMS_H

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "utility/exception.h"
#include "utility/stream/input_stream.h"
#include "utility/stream/output_stream.h"

namespace test_support {

class CountingInputStream : public tansy::InputStream {
 public:
  explicit CountingInputStream(std::string bytes) : bytes_(std::move(bytes)) {}

  std::size_t read(void* buffer, std::size_t n) override {
    reads.push_back(n);
    const std::size_t count = std::min(n, bytes_.size() - position_);
    if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    if (count < n) setEnd();
    return count;
  }

  std::vector<std::size_t> reads;

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

class FailingOutputStream : public tansy::OutputStream {
 public:
  explicit FailingOutputStream(std::size_t capacity) : capacity_(capacity) {}

  void write(const void* buffer, std::size_t n) override {
    const std::size_t count = std::min(n, capacity_ - bytes.size());
    bytes.append(static_cast<const char*>(buffer), count);
    if (count < n) throw tansy::WinApiError(u"ストリームへの書き込みに失敗しました。", 112);
  }
  void flush() override {}

  std::string bytes;

 private:
  std::size_t capacity_;
};

// The bytes of UTF-16 text in memory order.
inline std::string unitBytes(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

}  // namespace test_support

#endif
