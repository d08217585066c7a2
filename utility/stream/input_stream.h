// Byte input: the one interface every reader of the system takes. File
// streams, the filters' callback streams and the look-ahead reader implement
// it.
#ifndef TANSY_UTILITY_STREAM_INPUT_STREAM_H
#define TANSY_UTILITY_STREAM_INPUT_STREAM_H

#include <cstddef>
#include <cstdint>

namespace tansy {

// The detail of the exception (kind Other) that every reader throws when
// the data ends where more must follow.
inline constexpr char16_t endOfStreamText[] = u"ストリームが終端に達しました。";

class InputStream {
 public:
  // available() when the stream cannot tell how much remains.
  static constexpr std::uint32_t unknownSize = 4294967295u;

  virtual ~InputStream();

  // Reads up to n bytes; fewer than n only at the end of the data, which
  // also sets the end flag.
  virtual std::size_t read(void* buffer, std::size_t n) = 0;
  // Reads min(n, available()) bytes.
  virtual std::size_t readUpTo(void* buffer, std::size_t n);
  // Reads exactly n bytes or throws "ストリームが終端に達しました。".
  virtual void readExact(void* buffer, std::size_t n);
  // Bytes known to remain, or unknownSize.
  virtual std::uint32_t available();
  // Discards n bytes; stops silently at the end.
  virtual void skip(std::uint64_t n);
  // Discards n bytes or throws the end-of-stream exception.
  virtual void skipExact(std::uint64_t n);
  virtual bool isEnd() const;

 protected:
  void setEnd(bool end = true) { end_ = end; }

 private:
  void skipBlocks(std::uint64_t n, bool exact);
  bool end_ = false;
};

}  // namespace tansy

#endif
