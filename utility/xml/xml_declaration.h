// The XML declaration, which only the XML exchange format carries. The
// parser accepts exactly one shape (single whitespace units, version, then
// optional encoding, then optional standalone) and nothing looser.
#ifndef TANSY_UTILITY_XML_XML_DECLARATION_H
#define TANSY_UTILITY_XML_XML_DECLARATION_H

#include <string>
#include <string_view>

#include "utility/stream/lookahead_reader.h"
#include "utility/stream/output_stream.h"
#include "utility/stream/utf16_stream.h"

namespace tansy {

struct XmlDeclaration {
  std::u16string version;
  std::u16string encoding;
  bool standalone = false;
};

// Reads a declaration from the very start of a source of UTF-16LE units (the
// byte order mark already skipped) and leaves the source right behind its
// "?>". Anything else throws tansy::Exception (BadFormat, empty detail); out
// is changed only on success.
void parseXmlDeclaration(LookaheadReader& source, XmlDeclaration& out);

// Writes <?xml version="…" encoding="…"?>, with no standalone part and no
// line break, to a UTF-16 file or to a stream of UTF-16 units (as XmlWriter).
void writeXmlDeclaration(Utf16Writer& sink, std::u16string_view version,
                         std::u16string_view encoding);
void writeXmlDeclaration(OutputStream& sink, std::u16string_view version,
                         std::u16string_view encoding);

// The declaration's text, for both of the above.
std::u16string xmlDeclarationText(std::u16string_view version, std::u16string_view encoding);

}  // namespace tansy

#endif
