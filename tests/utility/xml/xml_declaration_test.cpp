#include "utility/xml/xml_declaration.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/utility/xml/xml_test_source.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"
#include "utility/stream/utf16_stream.h"
#include "utility/xml/xml_reader.h"

namespace {

using tansy::XmlDeclaration;
using xml_test::SourceKind;
using xml_test::TestSource;

struct DeclarationCase {
  const char* what;
  std::u16string input;
  bool accepted;
  std::u16string version;
  std::u16string encoding;
  bool standalone;
};

TEST(XmlDeclarationTest, AcceptsExactlyTheOneShape) {
  const DeclarationCase cases[] = {
      {"version and encoding", u"<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-2\"?>", true,
       u"1.0", u"ISO-10646-UCS-2", false},
      {"space before ?>", u"<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-2\" ?>", false, u"", u"",
       false},
      {"encoding starting with a digit", u"<?xml version=\"1.0\" encoding=\"8bit\"?>", false, u"",
       u"", false},
      {"encoding holding A", u"<?xml version=\"1.0\" encoding=\"sjis-A_1.x\"?>", true, u"1.0",
       u"sjis-A_1.x", false},
      {"version only, apostrophes", u"<?xml version='1.0'?>", true, u"1.0", u"", false},
      {"one space around =", u"<?xml version = \"1.0\"?>", true, u"1.0", u"", false},
      {"TAB, CR and LF are spaces", u"<?xml\tversion\r=\n'1'?>", true, u"1", u"", false},
      {"two spaces before =", u"<?xml version  =\"1.0\"?>", false, u"", u"", false},
      {"two spaces after xml", u"<?xml  version=\"1.0\"?>", false, u"", u"", false},
      {"version quote must be a quote", u"<?xml version=|1.0|?>", false, u"", u"", false},
      {"version quotes must match", u"<?xml version=\"1.0'?>", false, u"", u"", false},
      {"empty version", u"<?xml version=\"\"?>", true, u"", u"", false},
      {"every version unit", u"<?xml version=\"aZ09_.:-\"?>", true, u"aZ09_.:-", u"", false},
      {"other unit in the version", u"<?xml version=\"1 0\"?>", false, u"", u"", false},
      {"encoding quote is not checked", u"<?xml version=\"1.0\" encoding=|UTF-8|?>", true, u"1.0",
       u"UTF-8", false},
      {"colon not in an encoding", u"<?xml version=\"1.0\" encoding=\"a:b\"?>", false, u"", u"",
       false},
      {"standalone yes", u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>", true,
       u"1.0", u"UTF-16", true},
      {"standalone no", u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone='no'?>", true,
       u"1.0", u"UTF-16", false},
      {"standalone other", u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"maybe\"?>",
       false, u"", u"", false},
      {"standalone without encoding", u"<?xml version=\"1.0\" standalone=\"yes\"?>", false, u"",
       u"", false},
      {"upper-case XML", u"<?XML version=\"1.0\"?>", false, u"", u"", false},
      {"missing version", u"<?xml encoding=\"UTF-8\"?>", false, u"", u"", false},
      {"ends inside the version", u"<?xml version=\"1.0", false, u"", u"", false},
      {"ends before ?>", u"<?xml version=\"1.0\"", false, u"", u"", false},
      {"? without >", u"<?xml version=\"1.0\"?", false, u"", u"", false},
      {"empty data", u"", false, u"", u"", false},
  };
  for (const DeclarationCase& c : cases) {
    TestSource source = TestSource::fromText(SourceKind::Utf16, c.input);
    XmlDeclaration decl;
    decl.version = u"untouched";
    try {
      tansy::parseXmlDeclaration(source.reader(), decl);
      EXPECT_TRUE(c.accepted) << c.what;
      EXPECT_EQ(decl.version, c.version) << c.what;
      EXPECT_EQ(decl.encoding, c.encoding) << c.what;
      EXPECT_EQ(decl.standalone, c.standalone) << c.what;
    } catch (const tansy::Exception& e) {
      EXPECT_FALSE(c.accepted) << c.what;
      EXPECT_EQ(e.kind(), tansy::ErrorKind::BadFormat) << c.what;
      EXPECT_EQ(e.detail(), u"") << c.what;
      EXPECT_EQ(decl.version, u"untouched") << c.what;
    }
  }
}

// The document follows right behind the "?>", after the byte order mark.
TEST(XmlDeclarationTest, LeavesTheSourceBehindTheDeclaration) {
  TestSource source(SourceKind::Utf16,
                    "\xFF\xFE" + xml_test::utf16Bytes(u"<?xml version=\"1.0\"?>\n<r>t</r>"));
  tansy::skipByteOrderMark(source.reader());
  XmlDeclaration decl;
  tansy::parseXmlDeclaration(source.reader(), decl);
  tansy::XmlReader reader(source.reader());
  EXPECT_EQ(xml_test::dumpDocument(reader), u"[\n]<r>[t]</>");
}

TEST(XmlDeclarationTest, WritesVersionAndEncodingOnly) {
  const std::u16string expected = u"<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-2\"?>";
  tansy::MemoryOutputStream units;
  tansy::writeXmlDeclaration(units, u"1.0", u"ISO-10646-UCS-2");
  EXPECT_EQ(units.bytes(), xml_test::utf16Bytes(expected));

  tansy::MemoryOutputStream file;
  tansy::Utf16Writer utf16(file);
  tansy::writeXmlDeclaration(utf16, u"1.0", u"ISO-10646-UCS-2");
  utf16.flush();
  EXPECT_EQ(file.bytes(), "\xFF\xFE" + xml_test::utf16Bytes(expected));

  // What is written is read back.
  TestSource source(SourceKind::Utf16, units.bytes());
  tansy::XmlDeclaration decl;
  tansy::parseXmlDeclaration(source.reader(), decl);
  EXPECT_EQ(decl.encoding, u"ISO-10646-UCS-2");
}

}  // namespace
