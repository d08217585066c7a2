// The XML reader's view of its LookaheadReader as a sequence of UTF-16 code
// units. Searches look at the buffered window in place and grow it, 2048
// bytes at a time, only while the delimiter has not been found, so that a
// token is copied once, when it is complete.
#ifndef TANSY_UTILITY_XML_XML_CHAR_SOURCE_H
#define TANSY_UTILITY_XML_XML_CHAR_SOURCE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "utility/stream/lookahead_reader.h"
#include "utility/xml/utf16_units.h"

namespace tansy {

class XmlCharSource {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // The reader must outlive the source. Consumed units are handed on to the
  // reader when the window has to grow and at the latest when the source is
  // destroyed; until then nothing else may read from the reader.
  explicit XmlCharSource(LookaheadReader& reader);
  ~XmlCharSource();
  XmlCharSource(const XmlCharSource&) = delete;
  XmlCharSource& operator=(const XmlCharSource&) = delete;

  // Units buffered from the read position; a lone byte left at the very end
  // of the data is no unit and reads as the end.
  std::size_t size() const { return (bytes_ - used_) / 2; }
  char16_t at(std::size_t i) const { return loadUnit(data_ + used_ + 2 * i); }

  // The next unit without consuming it; false at the end of the data.
  bool peek(char16_t& c) {
    if (size() == 0) return peekAfterGrowing(c);
    c = at(0);
    return true;
  }
  // Reads and consumes one unit; false at the end of the data.
  bool get(char16_t& c) {
    if (!peek(c)) return false;
    used_ += 2;
    return true;
  }
  // units <= size().
  void consume(std::size_t units) { used_ += 2 * units; }

  // Grows the window by 2048 bytes; false when nothing more came (the end).
  bool grow();

  // Index of the first unit at or after `from` for which stop(unit) holds,
  // growing the window as needed; npos when the data ends first, and the
  // window then holds all the rest.
  template <class Stop>
  std::size_t find(std::size_t from, Stop stop);
  // The same for one given unit, with a fast byte search.
  std::size_t findUnit(std::size_t from, char16_t unit);

  // Consumes everything before the first unit for which stop(unit) holds and
  // returns true (that unit stays), or consumes the rest of the data and
  // returns false. The window does not grow with the skipped text.
  template <class Stop>
  bool skipTo(Stop stop);
  bool skipToUnit(char16_t unit);

  // Replaces out by the next n units (n <= size()); nothing is consumed.
  void copy(std::size_t n, std::u16string& out) const;
  // Whether the next n units equal text.
  bool equals(std::size_t n, std::u16string_view text) const;

 private:
  bool peekAfterGrowing(char16_t& c);
  // Hands the consumed bytes on to the reader and takes its window afresh.
  void sync();

  LookaheadReader& reader_;
  const std::uint8_t* data_ = nullptr;  // the reader's window at the last sync
  std::size_t bytes_ = 0;
  std::size_t used_ = 0;  // bytes of that window consumed since
};

template <class Stop>
std::size_t XmlCharSource::find(std::size_t from, Stop stop) {
  for (;;) {
    const std::size_t n = size();
    for (std::size_t i = from; i < n; ++i) {
      if (stop(at(i))) return i;
    }
    if (n > from) from = n;
    if (!grow()) return npos;
  }
}

template <class Stop>
bool XmlCharSource::skipTo(Stop stop) {
  for (;;) {
    const std::size_t n = size();
    for (std::size_t i = 0; i < n; ++i) {
      if (stop(at(i))) {
        consume(i);
        return true;
      }
    }
    consume(n);
    if (!grow()) return false;
  }
}

}  // namespace tansy

#endif
