// UTF-16LE text streams. A UTF-16 reader is simply a LookaheadReader read as
// 2-byte little-endian code units; a document that declares itself may start
// with the byte order mark, which the reader skips. The writer
// (Utf16Writer, utility/stream/text_writer.h) always puts the mark first.
#ifndef TANSY_UTILITY_STREAM_UTF16_STREAM_H
#define TANSY_UTILITY_STREAM_UTF16_STREAM_H

#include "utility/stream/lookahead_reader.h"
#include "utility/stream/text_writer.h"

namespace tansy {

// Consumes FF FE if the data starts with it; anything else stays unread.
void skipByteOrderMark(LookaheadReader& reader);

}  // namespace tansy

#endif
