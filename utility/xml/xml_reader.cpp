#include "utility/xml/xml_reader.h"

#include <utility>

#include "utility/exception.h"
#include "utility/stream/input_stream.h"
#include "utility/xml/xml_escape.h"

namespace tansy {

namespace {

const char16_t kCannotGoUp[] = u"これ以上、上の階層に移動できません。";
const char16_t kCannotGoDown[] = u"これ以上、下の階層に移動できません。";

bool isXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool endsElementName(char16_t c) { return isXmlSpace(c) || c == u'/' || c == u'>'; }

Exception badFormat(std::u16string detail = {}) {
  return Exception(ErrorKind::BadFormat, std::move(detail));
}

Exception badUsage(std::u16string detail) {
  return Exception(ErrorKind::BadUsage, std::move(detail));
}

int hexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

XmlReader::XmlReader(LookaheadReader& source) : source_(source) {}

XmlReader::XmlReader(std::unique_ptr<LookaheadReader> source)
    : owned_(std::move(source)), source_(*owned_) {}

XmlReader::~XmlReader() = default;

XmlReader::Token XmlReader::next() {
  if (pendingClose_) {
    pendingClose_ = false;
    popElement();
    return closed;
  }
  for (;;) {
    char16_t c;
    if (!source_.peek(c)) {
      if (!starts_.empty()) throwUnclosedElements();
      return closed;
    }
    if (c != u'<') return textFollows;
    source_.consume(1);
    if (!source_.peek(c)) throw Exception(endOfStreamText);
    if (c == u'/') {
      source_.consume(1);
      readEndTag();
      return closed;
    }
    if (c != u'-') return startTag;
    readComment();
  }
}

// After "<" with "-" next: the second "-" of "<--", then the comment.
void XmlReader::readComment() {
  source_.consume(1);
  char16_t c;
  if (!source_.get(c)) throw Exception(endOfStreamText);
  if (c != u'-') throw badFormat(u"要素名が不正です。");
  skipComment();
}

// After "</": the name runs to the first whitespace or the ">".
void XmlReader::readEndTag() {
  const std::size_t close = source_.findUnit(0, u'>');
  if (close == XmlCharSource::npos) throw badFormat(u"終了タグが閉じられていません。");
  std::size_t nameEnd = 0;
  while (nameEnd < close && !isXmlSpace(source_.at(nameEnd))) ++nameEnd;
  if (starts_.empty()) throw badUsage(kCannotGoUp);
  const std::u16string_view open = innermost();
  if (!source_.equals(nameEnd, open)) {
    std::u16string name;
    source_.copy(nameEnd, name);
    throw badUsage(u"要素 \"" + name + u"\" から抜けようとしていますが、現在の要素は \"" +
                   std::u16string(open) + u"\" です。");
  }
  popElement();
  source_.consume(close + 1);
}

// After "<--": everything through the next "-->". The comment is consumed as
// it is scanned, so a long one does not pile up in the window.
void XmlReader::skipComment() {
  int dashes = 0;
  const bool closedComment = source_.skipTo([&dashes](char16_t c) {
    if (c == u'>' && dashes >= 2) return true;
    dashes = c == u'-' ? dashes + 1 : 0;
    return false;
  });
  if (!closedComment) throw badFormat(u"コメントが終了していません。");
  source_.consume(1);
}

bool XmlReader::nextElement() {
  for (;;) {
    switch (next()) {
      case startTag:
        return true;
      case closed:
        return false;
      case textFollows:
        skipText();
        break;
    }
  }
}

void XmlReader::readElementName(std::u16string& out) {
  if (starts_.size() >= maxDepth) throw badUsage(kCannotGoDown);
  std::size_t n = source_.find(0, endsElementName);
  if (n == XmlCharSource::npos) n = source_.size();
  source_.copy(n, out);
  source_.consume(n);
  starts_.push_back(names_.size());
  names_.append(out);
}

void XmlReader::skipElementName() { readElementName(scratch_); }

bool XmlReader::nextText() {
  for (;;) {
    switch (next()) {
      case textFollows:
        return true;
      case closed:
        return false;
      case startTag:
        skipElementName();
        skipAttributes();
        skipElement();
        break;
    }
  }
}

void XmlReader::readText(std::u16string& out) {
  std::size_t n = source_.findUnit(0, u'<');
  if (n == XmlCharSource::npos) n = source_.size();
  source_.copy(n, out);
  source_.consume(n);
  unescapeXmlInPlace(out);
}

void XmlReader::skipText() { source_.skipToUnit(u'<'); }

void XmlReader::readHexText(std::vector<std::uint8_t>& buffer) {
  std::size_t n = source_.findUnit(0, u'<');
  if (n == XmlCharSource::npos) n = source_.size();
  int high = -1;
  for (std::size_t i = 0; i < n; ++i) {
    const int digit = hexDigitValue(source_.at(i));
    if (digit < 0) {
      high = -1;
    } else if (high < 0) {
      high = digit;
    } else {
      buffer.push_back(static_cast<std::uint8_t>(high << 4 | digit));
      high = -1;
    }
  }
  source_.consume(n);
}

// A loop over the nesting instead of a recursion. Skipped content may nest
// as deep as it likes: its elements never enter the element stack (whose
// limit is for elements a caller reads), only their depth is counted, and
// their end tags are matched by that count, not by name. The skipped
// element's own end tag is checked against the stack as usual.
void XmlReader::skipElement() {
  std::size_t depth = 0;
  for (;;) {
    if (pendingClose_) {
      if (depth == 0) {
        next();  // the element's own "/>": pops its entry
        return;
      }
      pendingClose_ = false;
      --depth;
      continue;
    }
    char16_t c;
    if (!source_.peek(c)) {
      if (!starts_.empty()) throwUnclosedElements();
      return;
    }
    if (c != u'<') {
      skipText();
      continue;
    }
    source_.consume(1);
    if (!source_.peek(c)) throw Exception(endOfStreamText);
    if (c == u'/') {
      source_.consume(1);
      if (depth == 0) {
        readEndTag();
        return;
      }
      const std::size_t close = source_.findUnit(0, u'>');
      if (close == XmlCharSource::npos) throw badFormat(u"終了タグが閉じられていません。");
      source_.consume(close + 1);
      --depth;
      continue;
    }
    if (c == u'-') {
      readComment();
      continue;
    }
    // A nested start tag: its name and attributes go unread.
    std::size_t n = source_.find(0, endsElementName);
    if (n == XmlCharSource::npos) n = source_.size();
    source_.consume(n);
    skipAttributes();
    ++depth;
  }
}

bool XmlReader::readAttributeName(std::u16string& out) {
  const std::size_t start = source_.find(0, [](char16_t c) { return !isXmlSpace(c); });
  if (start == XmlCharSource::npos) throw badFormat();
  source_.consume(start);
  const char16_t c = source_.at(0);
  if (c == u'>') {
    source_.consume(1);
    return false;
  }
  if (c == u'/') {
    source_.consume(1);
    char16_t after;
    if (!source_.get(after)) throw Exception(endOfStreamText);
    if (after != u'>') throw badFormat(u"不正な位置に文字 '/' がありました。");
    pendingClose_ = true;
    return false;
  }
  const std::size_t equals = source_.findUnit(0, u'=');
  if (equals == XmlCharSource::npos) throw badFormat();
  source_.copy(equals, out);
  source_.consume(equals + 1);
  return true;
}

// The unit after "=" is the quote, whatever it is; without a closing quote
// the value runs to the end of the data.
void XmlReader::readAttributeValue(std::u16string& out) {
  char16_t quote;
  if (!source_.get(quote)) throw Exception(endOfStreamText);
  const std::size_t close = source_.findUnit(0, quote);
  const std::size_t n = close == XmlCharSource::npos ? source_.size() : close;
  source_.copy(n, out);
  source_.consume(close == XmlCharSource::npos ? n : n + 1);
  unescapeXmlInPlace(out);
}

void XmlReader::skipAttributeValue() {
  char16_t quote;
  if (!source_.get(quote)) throw Exception(endOfStreamText);
  if (source_.skipToUnit(quote)) source_.consume(1);
}

void XmlReader::skipAttributes() {
  char16_t previous = 0;
  const bool found = source_.skipTo([&previous](char16_t c) {
    if (c == u'>') return true;
    previous = c;
    return false;
  });
  if (!found) throw badFormat();
  if (previous == u'/') pendingClose_ = true;
  source_.consume(1);
}

void XmlReader::popElement() {
  if (starts_.empty()) throw badUsage(kCannotGoUp);
  names_.resize(starts_.back());
  starts_.pop_back();
}

std::u16string_view XmlReader::innermost() const {
  return std::u16string_view(names_).substr(starts_.back());
}

void XmlReader::throwUnclosedElements() const {
  std::u16string detail = u"以下の要素が閉じられていません。\n";
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : names_.size();
    detail += u'<';
    detail.append(names_, starts_[i], end - starts_[i]);
    detail += u"> ";
  }
  throw badUsage(std::move(detail));
}

bool findElement(XmlReader& reader, std::u16string_view name) {
  std::u16string found;
  while (reader.nextElement()) {
    reader.readElementName(found);
    if (found == name) return true;
    reader.skipAttributes();
    reader.skipElement();
  }
  return false;
}

}  // namespace tansy
