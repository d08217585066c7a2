#include "utility/stream/ansi_decoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "utility/exception.h"
#include "utility/text/cp932.h"

namespace tansy {

namespace {

constexpr std::size_t sourceChunk = 65536;
constexpr std::size_t sourceMargin = 256;

// The last position + 1 of `c` in bytes[from, n), or 0 when there is none.
std::size_t cutAfterLast(const std::uint8_t* bytes, std::size_t from, std::size_t n,
                         std::uint8_t c) {
  for (std::size_t i = n; i > from; --i) {
    if (bytes[i - 1] == c) return i;
  }
  return 0;
}

}  // namespace

AnsiDecoder::AnsiDecoder(InputStream& source) : LookaheadReader(source), bytes_(source) {}

std::uint32_t AnsiDecoder::available() {
  if (contentEnded())
    return static_cast<std::uint32_t>(std::min<std::size_t>(window().size, unknownSize));
  return unknownSize;
}

// Text is converted in whole lines: CR and LF are never the trail byte of a
// CP932 character, so a cut right after a line end never splits a character,
// and a line end is never separated from its line. Cutting after the last LF
// of the bytes at hand (after the last CR when they hold no LF) gives the
// same text as converting one line at a time, in fewer calls.
std::size_t AnsiDecoder::findLineCut() {
  const LookaheadReader::Window w = bytes_.window();
  // Earlier bytes hold neither LF nor CR, so a hit among the new ones is the
  // last of the whole window.
  std::size_t cut = cutAfterLast(w.data, scanned_, w.size, '\n');
  if (cut == 0) cut = cutAfterLast(w.data, scanned_, w.size, '\r');
  scanned_ = cut == 0 ? w.size : 0;
  return cut;
}

bool AnsiDecoder::fill(std::size_t wanted) {
  std::size_t cut = findLineCut();
  while (cut == 0) {
    const std::size_t held = bytes_.window().size;
    const std::size_t request = std::max(std::min(sourceChunk, freeSpace()), held + sourceMargin);
    const LookaheadReader::Window w = bytes_.extendWindow(request);
    if (w.size == held) {
      // The end of the source: the rest is the last line.
      if (held == 0) return false;
      cut = held;
      break;
    }
    cut = findLineCut();
  }
  decode(bytes_.window().data, cut);
  bytes_.consume(cut);
  scanned_ = 0;
  return true;
}

void AnsiDecoder::decode(const std::uint8_t* bytes, std::size_t n) {
  // No sequence gives more units than it has bytes.
  Room r = room(n * sizeof(char16_t));
  std::size_t units;
  if (reinterpret_cast<std::uintptr_t>(r.data) % alignof(char16_t) == 0) {
    units = decodeCp932(bytes, n, reinterpret_cast<char16_t*>(r.data));
  } else {
    // unread() of an odd count left the window off its alignment.
    std::vector<char16_t> text(n);
    units = decodeCp932(bytes, n, text.data());
    if (units != cp932Invalid) std::memcpy(r.data, text.data(), units * sizeof(char16_t));
  }
  if (units == cp932Invalid) throw Exception(ErrorKind::BadFormat, u"");
  commit(units * sizeof(char16_t));
}

}  // namespace tansy
