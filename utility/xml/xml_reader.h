// A pull reader for the system's XML dialect: elements, attributes, text and
// comments, nothing else. The caller drives it token by token and decides at
// each start tag whether to read the element or skip it, so unknown elements
// are always skipped cleanly; every end tag is checked against the stack of
// open elements.
//
// The dialect is not standard XML: a comment opens with "<" and two "-"
// (no "!"), an attribute value is quoted by whatever unit follows the "=",
// and whitespace before the "=" belongs to the attribute name.
//
// Reading an element: next() == startTag (or nextElement()), then
// readElementName(); readAttributeName()/readAttributeValue() pairs until
// readAttributeName() is false, or skipAttributes(); then the content through
// next(), nextElement(), nextText()/readText(); the element ends when next()
// or nextElement() reports its end tag (consumed and checked), or at once
// with skipElement().
//
// Every error is a tansy::Exception; the reader is unusable afterwards.
#ifndef TANSY_UTILITY_XML_XML_READER_H
#define TANSY_UTILITY_XML_XML_READER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "utility/stream/lookahead_reader.h"
#include "utility/xml/xml_char_source.h"

namespace tansy {

class XmlReader {
 public:
  // What next() found.
  enum Token : int {
    closed = 0,       // an element was closed, or the data ended
    startTag = 1,     // the "<" is consumed, the element name follows
    textFollows = 2,  // text follows; nothing consumed
  };

  // How many elements may be open at once. Deeper data is refused rather
  // than followed, so damaged or hostile files cannot exhaust memory.
  static constexpr std::size_t maxDepth = 256;

  // The source delivers UTF-16LE code units: a LookaheadReader over UTF-16
  // bytes (with the byte order mark already skipped) or an AnsiDecoder. It
  // must outlive the reader, and while the reader lives nothing else reads
  // from it: the reader hands consumed units back in batches, at the latest
  // when it is destroyed.
  explicit XmlReader(LookaheadReader& source);
  // The same, owning the source.
  explicit XmlReader(std::unique_ptr<LookaheadReader> source);
  virtual ~XmlReader();
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  virtual Token next();
  // next() until a start tag (true) or an end (false); text is skipped.
  virtual bool nextElement();
  // The name of the start tag just begun; pushed on the element stack.
  virtual void readElementName(std::u16string& out);
  virtual void skipElementName();
  // next() until text (true) or an end (false); elements met are skipped whole.
  virtual bool nextText();
  // The text up to the next "<" (or the end of the data), references replaced.
  virtual void readText(std::u16string& out);
  virtual void skipText();
  // The text up to the next "<" as hexadecimal digits, appended as bytes: each
  // pair of digits (either case, high digit first) is one byte; any other
  // unit is skipped and the pairing starts again behind it.
  virtual void readHexText(std::vector<std::uint8_t>& buffer);
  // Consumes the rest of the current element, its end tag included.
  virtual void skipElement();
  // The next attribute's name; false at the end of the start tag.
  virtual bool readAttributeName(std::u16string& out);
  // The value of the attribute whose name was just read.
  virtual void readAttributeValue(std::u16string& out);
  virtual void skipAttributeValue();
  // Consumes the rest of the start tag.
  virtual void skipAttributes();

 private:
  void popElement();
  std::u16string_view innermost() const;
  void readEndTag();
  void skipComment();
  void readComment();
  [[noreturn]] void throwUnclosedElements() const;

  std::unique_ptr<LookaheadReader> owned_;
  XmlCharSource source_;
  // The open element names, outermost first, one after the other in names_;
  // starts_ holds where each begins.
  std::u16string names_;
  std::vector<std::size_t> starts_;
  bool pendingClose_ = false;  // the last start tag ended with "/>"
  std::u16string scratch_;
};

// Repeats nextElement() and readElementName(), skipping every element of
// another name, until one named `name` is open (true, attributes unread) or
// the current element ends (false).
bool findElement(XmlReader& reader, std::u16string_view name);

}  // namespace tansy

#endif
