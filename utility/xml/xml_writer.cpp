#include "utility/xml/xml_writer.h"

#include "utility/xml/utf16_units.h"
#include "utility/xml/xml_escape.h"

namespace tansy {

namespace {
constexpr std::u16string_view kTabs = u"\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
}

XmlWriter::XmlWriter(Utf16Writer& sink, std::u16string_view prolog) : utf16_(&sink) { put(prolog); }

XmlWriter::XmlWriter(OutputStream& sink, std::u16string_view prolog) : units_(&sink) {
  put(prolog);
}

XmlWriter::~XmlWriter() {
  try {
    flush();
  } catch (...) {
    // Nothing can be reported from a destructor; save paths flush first.
  }
}

void XmlWriter::startElement(std::u16string_view name) {
  if (lastAction_ != nothingYet) lineBreak();
  ++depth_;
  lastAction_ = wroteStartTag;
  put(u"<");
  put(name);
}

void XmlWriter::endElement(std::u16string_view name) {
  // An unbalanced call must not wrap the depth round to an indentation of
  // four billion TABs.
  if (depth_ > 0) --depth_;
  if (lastAction_ != wroteStartTag) lineBreak();
  lastAction_ = wroteEnd;
  put(u"</");
  put(name);
  put(u">");
}

void XmlWriter::attribute(std::u16string_view name, std::u16string_view value) {
  put(u" ");
  put(name);
  put(u"=\"");
  putEscaped(value);
  put(u"\"");
}

void XmlWriter::closeStartTag() { put(u">"); }

void XmlWriter::closeEmptyElement() {
  put(u"/>");
  if (depth_ > 0) --depth_;
  lastAction_ = wroteEnd;
}

void XmlWriter::text(std::u16string_view value) { putEscaped(value); }

void XmlWriter::writeHexText(const void* bytes, std::size_t count) {
  static const char16_t kDigits[] = u"0123456789abcdef";
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  char16_t chunk[256];
  std::size_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    chunk[used++] = kDigits[p[i] >> 4];
    chunk[used++] = kDigits[p[i] & 0x0F];
    if (used == sizeof chunk / sizeof chunk[0]) {
      put(std::u16string_view(chunk, used));
      used = 0;
    }
  }
  put(std::u16string_view(chunk, used));
}

void XmlWriter::flush() {
  if (utf16_ != nullptr) {
    utf16_->flush();
  } else {
    units_->flush();
  }
}

// LF, then one TAB per open element; never CR.
void XmlWriter::lineBreak() {
  put(u"\n");
  for (unsigned left = depth_; left > 0;) {
    const unsigned n = left < kTabs.size() ? left : static_cast<unsigned>(kTabs.size());
    put(kTabs.substr(0, n));
    left -= n;
  }
}

void XmlWriter::putEscaped(std::u16string_view value) {
  escapeXmlRuns(value, [this](std::u16string_view piece) { put(piece); });
}

void XmlWriter::put(std::u16string_view piece) {
  if (piece.empty()) return;
  if (utf16_ != nullptr) {
    utf16_->write(piece);
  } else {
    units_->write(piece.data(), piece.size() * sizeof(char16_t));
  }
}

}  // namespace tansy
