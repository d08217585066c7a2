#include "utility/xml/xml_char_source.h"

#include <cstring>

namespace tansy {

namespace {
// How much a search that has not found its delimiter asks for at a time.
constexpr std::size_t kGrowBytes = 2048;
}  // namespace

XmlCharSource::XmlCharSource(LookaheadReader& reader) : reader_(reader) { sync(); }

// Consuming is only counted here, which keeps the reader's calls off the
// path of every unit.
XmlCharSource::~XmlCharSource() { sync(); }

void XmlCharSource::sync() {
  if (used_ > 0) reader_.consume(used_);
  used_ = 0;
  const LookaheadReader::Window w = reader_.window();
  data_ = w.data;
  bytes_ = w.size;
}

bool XmlCharSource::grow() {
  sync();
  const std::size_t before = bytes_;
  const LookaheadReader::Window w = reader_.extendWindow(before + kGrowBytes);
  data_ = w.data;
  bytes_ = w.size;
  return bytes_ > before;
}

bool XmlCharSource::peekAfterGrowing(char16_t& c) {
  while (size() == 0) {
    if (!grow()) return false;
  }
  c = at(0);
  return true;
}

// The delimiters are mostly ASCII in mostly ASCII text, so memchr on the low
// byte finds them fast; a hit at an odd offset or with the wrong high byte
// is the middle of another unit and the search goes on behind it.
std::size_t XmlCharSource::findUnit(std::size_t from, char16_t unit) {
  const int low = unit & 0xFF;
  const std::uint8_t high = static_cast<std::uint8_t>(unit >> 8);
  std::size_t pos = 2 * from;
  for (;;) {
    const std::uint8_t* units = data_ + used_;
    const std::size_t end = 2 * size();
    while (pos < end) {
      const void* hit = std::memchr(units + pos, low, end - pos);
      if (hit == nullptr) break;
      const std::size_t at =
          static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - units);
      if (at % 2 == 0 && units[at + 1] == high) return at / 2;
      pos = at + 1;
    }
    // Resume on a unit border: a hit in the last unit's high byte moved pos
    // past it.
    pos = end;
    if (!grow()) return npos;
  }
}

bool XmlCharSource::skipToUnit(char16_t unit) {
  return skipTo([unit](char16_t c) { return c == unit; });
}

void XmlCharSource::copy(std::size_t n, std::u16string& out) const {
  out.resize(n);
  copyUnits(&out[0], data_ + used_, n);
}

bool XmlCharSource::equals(std::size_t n, std::u16string_view text) const {
  return n == text.size() && (n == 0 || std::memcmp(data_ + used_, text.data(), 2 * n) == 0);
}

}  // namespace tansy
