#include "utility/stream/utf16_stream.h"

namespace tansy {

void skipByteOrderMark(LookaheadReader& reader) {
  const LookaheadReader::Window w = reader.peek(2);
  if (w.size == 2 && w.data[0] == 0xFF && w.data[1] == 0xFE) reader.consume(2);
}

}  // namespace tansy
