// Writes the system's XML dialect straight into a stream of UTF-16LE code
// units, without building a tree: every element on its own line, children
// indented by one TAB per level, text kept on its element's line so that the
// reader gets it back exactly as it was written.
//
// An element is startElement(), any number of attribute(), then either
// closeEmptyElement(), or closeStartTag(), content and endElement(). The
// calls are not checked for balance.
#ifndef TANSY_UTILITY_XML_XML_WRITER_H
#define TANSY_UTILITY_XML_XML_WRITER_H

#include <cstddef>
#include <string_view>

#include "utility/stream/output_stream.h"
#include "utility/stream/utf16_stream.h"

namespace tansy {

class XmlWriter {
 public:
  // The prolog goes out first, unchanged (empty for the settings files). The
  // sink must outlive the writer.
  //
  // A UTF-16 file: the Utf16Writer has already put the byte order mark.
  explicit XmlWriter(Utf16Writer& sink, std::u16string_view prolog = {});
  // A stream that takes UTF-16 code units as bytes in memory order: an
  // AnsiEncoder for the multibyte format, or any stream of UTF-16LE units.
  explicit XmlWriter(OutputStream& sink, std::u16string_view prolog = {});
  // Flushes the sink, so that what it still buffers is written out; a
  // failure here cannot be reported, so save paths call flush() themselves.
  virtual ~XmlWriter();
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;

  // "<" and the name, on a new line unless it is the document's first tag;
  // the tag stays open for attributes.
  virtual void startElement(std::u16string_view name);
  // "</name>": on the element's own line when it has no child elements.
  virtual void endElement(std::u16string_view name);
  // ' name="value"' with the value escaped.
  virtual void attribute(std::u16string_view name, std::u16string_view value);
  virtual void closeStartTag();
  virtual void closeEmptyElement();
  virtual void text(std::u16string_view value);
  // Two lower-case hexadecimal digits per byte, high digit first.
  virtual void writeHexText(const void* bytes, std::size_t count);
  // Flushes the sink; errors pass through.
  virtual void flush();

 private:
  enum LastAction { nothingYet = 0, wroteStartTag = 1, wroteEnd = 2 };

  void put(std::u16string_view piece);
  void putEscaped(std::u16string_view value);
  void lineBreak();

  // Exactly one of the two is set.
  Utf16Writer* utf16_ = nullptr;
  OutputStream* units_ = nullptr;
  unsigned depth_ = 0;
  LastAction lastAction_ = nothingYet;
};

}  // namespace tansy

#endif
