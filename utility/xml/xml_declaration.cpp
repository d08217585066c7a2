#include "utility/xml/xml_declaration.h"

#include "utility/exception.h"
#include "utility/xml/xml_char_source.h"

namespace tansy {

namespace {

bool isXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isVersionUnit(char16_t c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u'.' || c == u':' || c == u'-';
}
bool isEncodingUnit(char16_t c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u'.' || c == u'-';
}

// Walks the declaration unit by unit; every mismatch, and the end of the
// data anywhere inside, is the same bad-format error.
class DeclarationParser {
 public:
  explicit DeclarationParser(LookaheadReader& reader) : source_(reader) {}

  XmlDeclaration parse() {
    XmlDeclaration decl;
    expect(u"<?xml");
    expectSpace();
    expect(u"version");
    const char16_t quote = assignmentQuote();
    if (quote != u'\'' && quote != u'"') fail();
    decl.version = run(isVersionUnit);
    if (get() != quote) fail();
    if (!nextPart()) return decl;

    expect(u"encoding");
    const char16_t encodingQuote = assignmentQuote();
    if (!isAsciiLetter(peek())) fail();
    decl.encoding = run(isEncodingUnit);
    if (get() != encodingQuote) fail();
    if (!nextPart()) return decl;

    expect(u"standalone");
    const char16_t standaloneQuote = assignmentQuote();
    if (peek() == u'y') {
      expect(u"yes");
      decl.standalone = true;
    } else {
      expect(u"no");
    }
    if (get() != standaloneQuote) fail();
    expect(u"?>");
    return decl;
  }

 private:
  [[noreturn]] static void fail() { throw Exception(ErrorKind::BadFormat, u""); }

  char16_t peek() {
    char16_t c;
    if (!source_.peek(c)) fail();
    return c;
  }

  char16_t get() {
    const char16_t c = peek();
    source_.consume(1);
    return c;
  }

  void expect(std::u16string_view text) {
    for (const char16_t c : text) {
      if (get() != c) fail();
    }
  }

  void expectSpace() {
    if (!isXmlSpace(get())) fail();
  }

  // Optional single whitespace, "=", optional single whitespace, then the
  // opening quote, which is returned.
  char16_t assignmentQuote() {
    char16_t c = get();
    if (isXmlSpace(c)) c = get();
    if (c != u'=') fail();
    c = get();
    if (isXmlSpace(c)) c = get();
    return c;
  }

  std::u16string run(bool (*accepts)(char16_t)) {
    std::u16string text;
    while (accepts(peek())) text += get();
    return text;
  }

  // After a part: "?>" ends the declaration (false); one whitespace unit
  // announces the next part (true).
  bool nextPart() {
    const char16_t c = get();
    if (c == u'?') {
      if (get() != u'>') fail();
      return false;
    }
    if (!isXmlSpace(c)) fail();
    return true;
  }

  XmlCharSource source_;
};

}  // namespace

void parseXmlDeclaration(LookaheadReader& source, XmlDeclaration& out) {
  out = DeclarationParser(source).parse();
}

std::u16string xmlDeclarationText(std::u16string_view version, std::u16string_view encoding) {
  std::u16string text = u"<?xml version=\"";
  text.append(version);
  text += u"\" encoding=\"";
  text.append(encoding);
  text += u"\"?>";
  return text;
}

void writeXmlDeclaration(Utf16Writer& sink, std::u16string_view version,
                         std::u16string_view encoding) {
  sink.write(xmlDeclarationText(version, encoding));
}

void writeXmlDeclaration(OutputStream& sink, std::u16string_view version,
                         std::u16string_view encoding) {
  const std::u16string text = xmlDeclarationText(version, encoding);
  sink.write(text.data(), text.size() * sizeof(char16_t));
}

}  // namespace tansy
