#include "utility/stream/line_reader.h"

namespace tansy {

namespace {

constexpr std::size_t extension = 2048;

char16_t unitAt(const std::uint8_t* units, std::size_t i) {
  return static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8));
}

}  // namespace

LineReader::LineReader(LookaheadReader& text, LineEnd mode) : text_(text), mode_(mode) {}

// The line is searched for in place; when the window holds no line end it is
// extended by its length plus 2048 bytes and the search goes on where it
// stopped, so even a huge line costs linear time. Only a complete line is
// copied.
std::u16string LineReader::readLine() {
  LookaheadReader::Window w = text_.window();
  std::size_t from = 0;
  Found found{0, 0};
  for (;;) {
    const std::size_t before = w.size;
    std::size_t resume = 0;
    if (scan(w.data, from, w.size / 2, false, found, resume)) break;
    from = resume;
    w = text_.extendWindow(w.size + extension);
    if (w.size == before) {
      // The data ends here: a pending CR ends the line, else the rest is the
      // last line.
      if (scan(w.data, from, w.size / 2, true, found, resume)) break;
      std::u16string line(w.size / 2, u'\0');
      for (std::size_t i = 0; i < line.size(); ++i) line[i] = unitAt(w.data, i);
      text_.consume(w.size);
      end_ = true;
      return line;
    }
  }
  std::u16string line(found.length, u'\0');
  for (std::size_t i = 0; i < found.length; ++i) line[i] = unitAt(w.data, i);
  text_.consume((found.length + found.ending) * 2);
  return line;
}

bool LineReader::scan(const std::uint8_t* units, std::size_t from, std::size_t count, bool atEnd,
                      Found& found, std::size_t& resume) {
  for (std::size_t i = from; i < count; ++i) {
    // Only the low byte can make a line end; skip everything else quickly.
    if (units[2 * i + 1] != 0) continue;
    const std::uint8_t c = units[2 * i];
    if (c != '\n' && c != '\r') continue;
    switch (mode_) {
      case LineEnd::Lf:
        if (c == '\n') {
          found = Found{i, 1};
          return true;
        }
        break;
      case LineEnd::Cr:
        if (c == '\r') {
          found = Found{i, 1};
          return true;
        }
        break;
      case LineEnd::CrLf:
        if (c == '\n' && i > 0 && unitAt(units, i - 1) == u'\r') {
          found = Found{i - 1, 2};
          return true;
        }
        break;
      case LineEnd::Detect:
        if (c == '\n') {
          mode_ = LineEnd::Lf;
          found = Found{i, 1};
          return true;
        }
        if (i + 1 < count) {
          if (unitAt(units, i + 1) == u'\n') {
            mode_ = LineEnd::CrLf;
            found = Found{i, 2};
          } else {
            mode_ = LineEnd::Cr;
            found = Found{i, 1};
          }
          return true;
        }
        if (atEnd) {
          mode_ = LineEnd::Cr;
          found = Found{i, 1};
          return true;
        }
        // What follows the CR decides; look again when it has come.
        resume = i;
        return false;
    }
  }
  resume = count;
  return false;
}

}  // namespace tansy
