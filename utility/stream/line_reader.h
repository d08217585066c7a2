// Lines of UTF-16 text read from the window of a LookaheadReader of code
// units (an AnsiDecoder in practice), scanned in place.
#ifndef TANSY_UTILITY_STREAM_LINE_READER_H
#define TANSY_UTILITY_STREAM_LINE_READER_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "utility/stream/lookahead_reader.h"

namespace tansy {

// Detect: the first line end found decides the mode for the rest of the
// text (LF: Lf; CR LF: CrLf; CR followed by anything else: Cr).
enum class LineEnd { CrLf, Lf, Cr, Detect };

class LineReader {
 public:
  // The text must outlive the reader.
  LineReader(LookaheadReader& text, LineEnd mode);

  // The text up to the next line end, without it; the line end is consumed.
  // In CrLf mode an LF without a CR before it belongs to the line. When no
  // line end follows, the rest of the text is the last line and isEnd()
  // becomes true (so text that ends with a line end yields a last, empty
  // line).
  std::u16string readLine();
  bool isEnd() const { return end_; }
  LineEnd mode() const { return mode_; }

 private:
  struct Found {
    std::size_t length;  // units of the line
    std::size_t ending;  // units of the line end
  };
  // Scans units [from, count) of the window for a line end. False when there
  // is none yet, with `resume` set to where the scan must go on once the
  // window is longer; atEnd says that it will not grow any more.
  bool scan(const std::uint8_t* units, std::size_t from, std::size_t count, bool atEnd,
            Found& found, std::size_t& resume);

  LookaheadReader& text_;
  LineEnd mode_;
  bool end_ = false;
};

}  // namespace tansy

#endif
