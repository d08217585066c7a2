#include "converter/core/progress.h"
#include "utility/text/value_conversion.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace converter {

namespace {

// The terminal columns the text takes: ASCII one, everything else (kana,
// kanji, full-width forms) two, which is enough to blank the line again.
std::size_t columns(std::u16string_view text) {
  std::size_t n = 0;
  for (char16_t c : text) n += c < 0x80 ? 1 : 2;
  return n;
}

}  // namespace

Progress::Progress(ConverterConsole& console, std::u16string programName)
    : console_(console), programName_(std::move(programName)) {}

Progress::~Progress() { clear(); }

void Progress::show() { shown_ = console_.errorIsTerminal(); }

void Progress::begin(std::u16string_view label, std::uint64_t total) {
  label_ = label;
  total_ = total;
  drawn_ = false;
  update(0);
}

void Progress::update(std::uint64_t done) {
  if (!shown_) return;
  const std::uint64_t value = total_ > 0 ? std::min(done, total_) * 100 / total_ : done >> 20;
  if (drawn_ && value == shownValue_) return;
  std::u16string text = programName_ + u": " + label_;
  if (total_ > 0) {
    text += u' ' + tansy::decimalText(value) + u'%';
  } else if (value > 0) {
    text += u' ' + tansy::decimalText(value) + u" MB";
  }
  draw(text);
  drawn_ = true;
  shownValue_ = value;
}

void Progress::draw(const std::u16string& text) {
  std::u16string line = u"\r" + text;
  const std::size_t width = columns(text);
  // A shorter text leaves the end of the longer one behind unless blanked.
  if (width < lastColumns_) line += std::u16string(lastColumns_ - width, u' ') + u"\r" + text;
  console_.writeErrorText(line);
  lastColumns_ = width;
}

void Progress::clear() {
  if (lastColumns_ == 0) return;
  console_.writeErrorText(u"\r" + std::u16string(lastColumns_, u' ') + u"\r");
  lastColumns_ = 0;
  drawn_ = false;
}

std::size_t ProgressInputStream::read(void* buffer, std::size_t n) {
  const std::size_t count = std::min(n, bytes_.size() - position_);
  if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  if (count < n) setEnd();
  progress_.update(position_);
  return count;
}

std::uint32_t ProgressInputStream::available() {
  const std::size_t left = bytes_.size() - position_;
  return left >= unknownSize ? unknownSize : static_cast<std::uint32_t>(left);
}

}  // namespace converter
