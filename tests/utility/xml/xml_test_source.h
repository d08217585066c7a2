// The two character sources the reader runs over, built from one text, so
// that every reader test runs over both and shows they behave the same.
#ifndef TESTS_UTILITY_XML_XML_TEST_SOURCE_H
#define TESTS_UTILITY_XML_XML_TEST_SOURCE_H

#include <memory>
#include <ostream>
#include <string>

#include "tests/support/utf16_bytes.h"
#include "utility/stream/ansi_decoder.h"
#include "utility/stream/lookahead_reader.h"
#include "utility/stream/memory_stream.h"
#include "utility/text/cp932.h"
#include "utility/xml/xml_reader.h"

namespace xml_test {

enum class SourceKind { Utf16, Ansi };

inline std::ostream& operator<<(std::ostream& os, SourceKind kind) {
  return os << (kind == SourceKind::Utf16 ? "Utf16" : "Ansi");
}

inline std::string utf16Bytes(const std::u16string& text) { return test_support::utf16le(text); }

// Owns the byte stream and the LookaheadReader over it.
class TestSource {
 public:
  // Raw bytes: UTF-16LE for Utf16, CP932 for Ansi.
  TestSource(SourceKind kind, const std::string& bytes)
      : bytes_(std::make_unique<tansy::MemoryInputStream>(bytes, false)) {
    if (kind == SourceKind::Utf16) {
      reader_ = std::make_unique<tansy::LookaheadReader>(*bytes_);
    } else {
      reader_ = std::make_unique<tansy::AnsiDecoder>(*bytes_);
    }
  }

  static TestSource fromText(SourceKind kind, const std::u16string& text) {
    return TestSource(kind,
                      kind == SourceKind::Utf16 ? utf16Bytes(text) : tansy::wideToMultibyte(text));
  }

  TestSource(TestSource&&) = default;

  tansy::LookaheadReader& reader() { return *reader_; }

 private:
  std::unique_ptr<tansy::MemoryInputStream> bytes_;
  std::unique_ptr<tansy::LookaheadReader> reader_;
};

// Reads a whole document with the reading operations and writes what it met
// as <name a=v ...> for a start tag, [text] for text and </> for an end.
inline std::u16string dumpDocument(tansy::XmlReader& reader) {
  std::u16string out, name, value;
  int depth = 0;
  for (;;) {
    switch (reader.next()) {
      case tansy::XmlReader::startTag:
        reader.readElementName(name);
        out += u"<" + name;
        while (reader.readAttributeName(name)) {
          reader.readAttributeValue(value);
          out += u" " + name + u"=" + value;
        }
        out += u">";
        ++depth;
        break;
      case tansy::XmlReader::textFollows:
        reader.readText(value);
        out += u"[" + value + u"]";
        break;
      case tansy::XmlReader::closed:
        if (depth == 0) return out;
        --depth;
        out += u"</>";
        break;
    }
  }
}

}  // namespace xml_test

#endif
