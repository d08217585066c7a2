// Multibyte (CP932) text as a window of UTF-16 code units: a LookaheadReader
// whose window holds the decoded text, two bytes per unit in memory order
// (little-endian on every target). The XML reader and the line reader scan it
// exactly as they scan UTF-16LE bytes.
#ifndef TANSY_UTILITY_STREAM_ANSI_DECODER_H
#define TANSY_UTILITY_STREAM_ANSI_DECODER_H

#include <cstddef>
#include <cstdint>

#include "utility/stream/lookahead_reader.h"

namespace tansy {

class AnsiDecoder : public LookaheadReader {
 public:
  // The source must outlive the decoder. Bytes without a CP932 mapping throw
  // Exception(BadFormat, "") when the decoder reaches them.
  explicit AnsiDecoder(InputStream& source);

  // Unknown until the whole source is decoded.
  std::uint32_t available() override;

 protected:
  bool fill(std::size_t wanted) override;

 private:
  std::size_t findLineCut();
  void decode(const std::uint8_t* bytes, std::size_t n);

  LookaheadReader bytes_;    // the undecoded bytes of the source
  std::size_t scanned_ = 0;  // undecoded bytes known to hold no line end
};

}  // namespace tansy

#endif
