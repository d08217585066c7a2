// Strict CP932 conversion through the generated tables. Both loops index the
// tables directly (no search): decoding runs over whole input files.
#include "utility/text/cp932.h"

#include "utility/exception.h"
#include "utility/text/cp932_tables.h"

namespace tansy {

namespace t = cp932_tables;

std::size_t decodeCp932(const std::uint8_t* src, std::size_t n, char16_t* dst) {
  std::size_t out = 0;
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b = src[i];
    if (b < 0x80) {  // the common case, ASCII
      dst[out++] = b;
      ++i;
      continue;
    }
    const std::uint16_t single = t::singleByte[b];
    if (single == t::singleLead) {
      if (n - i < 2) return cp932Invalid;  // lead byte cut off at the end
      const unsigned trail = src[i + 1];
      if (trail < t::trailFirst || trail > t::trailLast) return cp932Invalid;
      const std::uint16_t unit =
          t::doubleByte[t::leadRow[b] * t::trailCount + (trail - t::trailFirst)];
      if (unit == 0) return cp932Invalid;
      dst[out++] = unit;
      i += 2;
    } else if (single == t::singleNone) {
      return cp932Invalid;
    } else {
      dst[out++] = single;
      ++i;
    }
  }
  return out;
}

std::size_t encodeCp932(const char16_t* src, std::size_t n, std::uint8_t* dst) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = src[i];
    if (c < 0x80) {
      dst[out++] = static_cast<std::uint8_t>(c);
      continue;
    }
    const std::uint16_t code =
        t::encodeBlocks[(t::encodeIndex[c >> t::encodeBlockBits] << t::encodeBlockBits) |
                        (c & ((1u << t::encodeBlockBits) - 1))];
    if (code == 0) return cp932Invalid;  // surrogates and best-fit-only characters too
    if (code > 0xFF) dst[out++] = static_cast<std::uint8_t>(code >> 8);
    dst[out++] = static_cast<std::uint8_t>(code);
  }
  return out;
}

std::u16string multibyteToWide(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  const std::size_t units =
      decodeCp932(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), text.data());
  if (units == cp932Invalid) throw Exception(ErrorKind::BadFormat, u"");
  text.resize(units);
  return text;
}

std::string wideToMultibyte(std::u16string_view text) {
  std::string bytes(text.size() * 2, '\0');
  const std::size_t n =
      encodeCp932(text.data(), text.size(), reinterpret_cast<std::uint8_t*>(bytes.data()));
  if (n == cp932Invalid) throw Exception(ErrorKind::BadFormat, u"");
  bytes.resize(n);
  return bytes;
}

}  // namespace tansy
