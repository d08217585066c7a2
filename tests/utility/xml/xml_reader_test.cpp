#include "utility/xml/xml_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/utility/xml/xml_test_source.h"

namespace {

using tansy::XmlReader;
using xml_test::SourceKind;
using xml_test::TestSource;

class XmlReaderTest : public testing::TestWithParam<SourceKind> {
 protected:
  XmlReader& open(const std::u16string& text) {
    reader_.reset();  // it still reads from the old source
    source_ = std::make_unique<TestSource>(TestSource::fromText(GetParam(), text));
    reader_ = std::make_unique<XmlReader>(source_->reader());
    return *reader_;
  }

  std::u16string dump(const std::u16string& text) { return xml_test::dumpDocument(open(text)); }

 private:
  std::unique_ptr<TestSource> source_;
  std::unique_ptr<XmlReader> reader_;
};

INSTANTIATE_TEST_SUITE_P(BothSources, XmlReaderTest,
                         testing::Values(SourceKind::Utf16, SourceKind::Ansi),
                         testing::PrintToStringParamName());

TEST_P(XmlReaderTest, ReadsASettingsFileAsItsReaderWould) {
  XmlReader& r = open(
      u"<AppSetting>\n"
      u"\t<item name=\"maxResult\" value=\"20\"/>\n"
      u"\t<-- 古い設定 -->\n"
      u"\t<unknown a=\"1\"><deeper>x</deeper></unknown>\n"
      u"\t<item name=\"comment\">日本語の&lt;説明&gt;</item>\n"
      u"</AppSetting>");
  std::u16string name, value;
  ASSERT_TRUE(tansy::findElement(r, u"AppSetting"));
  r.skipAttributes();

  ASSERT_TRUE(tansy::findElement(r, u"item"));
  ASSERT_TRUE(r.readAttributeName(name));
  EXPECT_EQ(name, u"name");
  r.readAttributeValue(value);
  EXPECT_EQ(value, u"maxResult");
  ASSERT_TRUE(r.readAttributeName(name));
  r.readAttributeValue(value);
  EXPECT_EQ(value, u"20");
  EXPECT_FALSE(r.readAttributeName(name));
  EXPECT_EQ(r.next(), XmlReader::closed);

  // The comment and the unknown element with its child are passed over.
  ASSERT_TRUE(tansy::findElement(r, u"item"));
  ASSERT_TRUE(r.readAttributeName(name));
  r.skipAttributeValue();
  EXPECT_FALSE(r.readAttributeName(name));
  ASSERT_TRUE(r.nextText());
  r.readText(value);
  EXPECT_EQ(value, u"日本語の<説明>");
  EXPECT_EQ(r.next(), XmlReader::closed);

  EXPECT_FALSE(tansy::findElement(r, u"item"));  // consumed </AppSetting>
  EXPECT_EQ(r.next(), XmlReader::closed);        // end of data, nothing open
}

// What the whole-document walker sees: <name a=v> start, [text], </> end.
struct DumpCase {
  const char* what;
  std::u16string input;
  std::u16string expected;
};

TEST_P(XmlReaderTest, ReadsTheDialect) {
  const DumpCase cases[] = {
      {"empty document", u"", u""},
      {"whitespace only", u" \r\n", u"[ \r\n]"},
      {"nested with text", u"<a><b>t</b>u</a>", u"<a><b>[t]</>[u]</>"},
      {"comment between elements", u"<r><-- note -->\n<b/></r>", u"<r>[\n]<b></></>"},
      {"dashes inside a comment", u"<r><-- a - b -- c ---></r>", u"<r></>"},
      {"comment before the root", u"<-- x --><r/>", u"<r></>"},
      {"end tag with space after the name", u"<a></a >", u"<a></>"},
      {"end tag with attributes", u"<a></a junk>", u"<a></>"},
      {"name ends at TAB, CR and LF", u"<a\tx=\"1\"\ry=\"2\"\nz=\"3\"/>", u"<a x=1 y=2 z=3></>"},
      {"ideographic space is part of a name", u"<a\u3000b/>", u"<a\u3000b></>"},
      {"empty element name", u"<></>", u"<></>"},
      {"name starting with !", u"<!x></!x>", u"<!x></>"},
      {"space before = stays in the name", u"<a name =\"v\"/>", u"<a name =v></>"},
      {"space after = is the quote", u"<a name= v />", u"<a name=v></>"},
      {"any unit quotes", u"<a x=|v\"'|/>", u"<a x=v\"'></>"},
      {"apostrophe quotes", u"<a x='\"'/>", u"<a x=\"></>"},
      {"the five references", u"<a x=\"&lt;&gt;&amp;&apos;&quot;\">&lt;&gt;&amp;&apos;&quot;</a>",
       u"<a x=<>&'\">[<>&'\"]</>"},
      {"other ampersands stay", u"<a x=\"a&b&amp\">&#60;&nbsp;&amp;amp;</a>",
       u"<a x=a&b&amp>[&#60;&nbsp;&amp;]</>"},
      {"mixed content", u"<a>x<b/>y<c></c>z</a>", u"<a>[x]<b></>[y]<c></>[z]</>"},
      {"text after the root", u"<a/>tail", u"<a></>[tail]"},
      {"CR LF kept in text", u"<a>1\r\n2</a>", u"<a>[1\r\n2]</>"},
      {"non-ASCII names and values", u"<設定 名前=\"値\">本文</設定>", u"<設定 名前=値>[本文]</>"},
  };
  for (const DumpCase& c : cases) {
    EXPECT_EQ(dump(c.input), c.expected) << c.what;
  }
}

TEST_P(XmlReaderTest, EmptyElementAtTheEndOfTheData) {
  XmlReader& r = open(u"<a/>");
  std::u16string name;
  ASSERT_EQ(r.next(), XmlReader::startTag);
  r.readElementName(name);
  EXPECT_EQ(name, u"a");
  EXPECT_FALSE(r.readAttributeName(name));
  EXPECT_EQ(r.next(), XmlReader::closed);
  EXPECT_EQ(r.next(), XmlReader::closed);
}

TEST_P(XmlReaderTest, StandardCommentIsAStartTag) {
  XmlReader& r = open(u"<r><!-- c --></r>");
  std::u16string name;
  ASSERT_TRUE(r.nextElement());
  r.readElementName(name);
  r.skipAttributes();
  ASSERT_TRUE(r.nextElement());
  r.readElementName(name);
  EXPECT_EQ(name, u"!--");
}

TEST_P(XmlReaderTest, SkipAttributesNoticesAnEmptyElement) {
  XmlReader& r = open(u"<r><a x=\"1\" y=\"2\"/><b x=\"/\">t</b></r>");
  std::u16string name, text;
  ASSERT_TRUE(r.nextElement());
  r.readElementName(name);
  r.skipAttributes();
  ASSERT_TRUE(r.nextElement());
  r.skipElementName();
  r.skipAttributes();
  EXPECT_EQ(r.next(), XmlReader::closed);  // the "/>" of a
  ASSERT_TRUE(r.nextElement());
  r.readElementName(name);
  EXPECT_EQ(name, u"b");
  r.skipAttributes();  // a "/" inside a value, not before the ">"
  ASSERT_TRUE(r.nextText());
  r.readText(text);
  EXPECT_EQ(text, u"t");
  EXPECT_EQ(r.next(), XmlReader::closed);
  EXPECT_EQ(r.next(), XmlReader::closed);
  EXPECT_EQ(r.next(), XmlReader::closed);
}

TEST_P(XmlReaderTest, SkipsNestedContentWhole) {
  XmlReader& r = open(u"<r><a><b><c>x</c><-- <d> --></b>y<e/></a><f>z</f></r>");
  std::u16string name, text;
  ASSERT_TRUE(r.nextElement());
  r.readElementName(name);
  r.skipAttributes();
  ASSERT_TRUE(r.nextElement());
  r.skipElementName();
  r.skipAttributes();
  r.skipElement();
  ASSERT_TRUE(r.nextElement());
  r.readElementName(name);
  EXPECT_EQ(name, u"f");
  r.skipAttributes();
  r.skipElement();
  EXPECT_EQ(r.next(), XmlReader::closed);  // </r>
}

TEST_P(XmlReaderTest, NextTextSkipsElementsOnTheWay) {
  XmlReader& r = open(u"<r><a k=\"v\"><b/></a><c/>text<d/></r>");
  std::u16string name, text;
  ASSERT_TRUE(r.nextElement());
  r.readElementName(name);
  r.skipAttributes();
  ASSERT_TRUE(r.nextText());
  r.readText(text);
  EXPECT_EQ(text, u"text");
  EXPECT_FALSE(r.nextText());  // skips <d/>, then </r>
  EXPECT_EQ(r.next(), XmlReader::closed);
}

TEST_P(XmlReaderTest, FindElementStopsAtTheEndOfTheParent) {
  XmlReader& r = open(u"<r><p><x/></p><x id=\"2\"/></r>");
  std::u16string name;
  ASSERT_TRUE(tansy::findElement(r, u"r"));
  r.skipAttributes();
  ASSERT_TRUE(tansy::findElement(r, u"p"));
  r.skipAttributes();
  EXPECT_TRUE(tansy::findElement(r, u"x"));
  r.skipAttributes();
  r.skipElement();
  EXPECT_FALSE(tansy::findElement(r, u"x"));  // </p>
  ASSERT_TRUE(tansy::findElement(r, u"x"));   // the second x, attributes unread
  ASSERT_TRUE(r.readAttributeName(name));
  EXPECT_EQ(name, u"id");
}

TEST_P(XmlReaderTest, ReadsHexText) {
  XmlReader& r = open(u"<h>0aFf 1<g/>0g12 3</h>");
  std::vector<std::uint8_t> bytes{0x99};
  ASSERT_TRUE(r.nextElement());
  r.skipElementName();
  r.skipAttributes();
  ASSERT_EQ(r.next(), XmlReader::textFollows);
  // Pairs in either case; the lone "1" before the "<" gives nothing.
  r.readHexText(bytes);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x99, 0x0a, 0xff}));
  ASSERT_TRUE(r.nextElement());
  r.skipElementName();
  r.skipAttributes();
  EXPECT_EQ(r.next(), XmlReader::closed);
  ASSERT_EQ(r.next(), XmlReader::textFollows);
  // "g" drops the pending "0"; the pairing starts again behind it.
  bytes.clear();
  r.readHexText(bytes);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x12}));
}

// A token far larger than the look-ahead window is found and copied whole.
TEST_P(XmlReaderTest, ReadsTokensOfMegabytes) {
  const std::u16string big(1 << 20, u'n');
  std::u16string doc = u"<" + big + u" " + big + u"=\"" + big + u"\">" + big + u"<-- " + big +
                       u" --></" + big + u">";
  XmlReader& r = open(doc);
  std::u16string token;
  ASSERT_TRUE(r.nextElement());
  r.readElementName(token);
  EXPECT_EQ(token.size(), big.size());
  ASSERT_TRUE(r.readAttributeName(token));
  EXPECT_EQ(token, big);
  r.readAttributeValue(token);
  EXPECT_EQ(token, big);
  EXPECT_FALSE(r.readAttributeName(token));
  ASSERT_EQ(r.next(), XmlReader::textFollows);
  r.readText(token);
  EXPECT_EQ(token, big);
  EXPECT_EQ(r.next(), XmlReader::closed);
  EXPECT_EQ(r.next(), XmlReader::closed);
}

TEST_P(XmlReaderTest, TakesNestingUpToTheLimit) {
  std::u16string doc;
  for (std::size_t i = 0; i < XmlReader::maxDepth; ++i) doc += u"<e>";
  for (std::size_t i = 0; i < XmlReader::maxDepth; ++i) doc += u"</e>";
  std::u16string expected;
  for (std::size_t i = 0; i < XmlReader::maxDepth; ++i) expected += u"<e>";
  for (std::size_t i = 0; i < XmlReader::maxDepth; ++i) expected += u"</>";
  EXPECT_EQ(dump(doc), expected);

  XmlReader& r = open(doc);
  ASSERT_TRUE(r.nextElement());
  r.skipElementName();
  r.skipAttributes();
  r.skipElement();
  EXPECT_EQ(r.next(), XmlReader::closed);
}

// Content that is skipped may nest as deep as it likes: only elements read
// by the caller count against the limit. End tags inside it are matched by
// depth; the skipped element's own end tag is still checked.
TEST_P(XmlReaderTest, SkipsWellFormedContentNestedBeyondTheLimit) {
  constexpr std::size_t kLevels = 100000;
  std::u16string doc = u"<AppSetting><unknown>";
  for (std::size_t i = 0; i < kLevels; ++i) doc += u"<d x=\"1\"><-- c --><e/>";
  for (std::size_t i = 0; i < kLevels; ++i) doc += i % 2 ? u"</d>" : u"</other>";
  doc += u"</unknown><item value=\"7\"/></AppSetting>";
  XmlReader& r = open(doc);
  std::u16string name;
  ASSERT_TRUE(r.nextElement());
  r.readElementName(name);
  EXPECT_FALSE(r.readAttributeName(name));
  ASSERT_TRUE(r.nextElement());
  r.readElementName(name);
  EXPECT_EQ(name, u"unknown");
  r.skipAttributes();
  r.skipElement();
  ASSERT_TRUE(r.nextElement());
  r.readElementName(name);
  EXPECT_EQ(name, u"item");
  ASSERT_TRUE(r.readAttributeName(name));
  r.readAttributeValue(name);
  EXPECT_EQ(name, u"7");
  EXPECT_FALSE(r.readAttributeName(name));
  EXPECT_EQ(r.next(), XmlReader::closed);  // </AppSetting>
  EXPECT_EQ(r.next(), XmlReader::closed);  // the end
}

// The owning constructor keeps the source alive on its own.
TEST(XmlReaderOwning, OwnsItsSource) {
  tansy::MemoryInputStream bytes(xml_test::utf16Bytes(u"<a>t</a>"));
  XmlReader r(std::make_unique<tansy::LookaheadReader>(bytes));
  EXPECT_EQ(xml_test::dumpDocument(r), u"<a>[t]</>");
}

// A lone byte after the last UTF-16 unit is no character.
TEST(XmlReaderUtf16, IgnoresALoneTrailingByte) {
  TestSource source(SourceKind::Utf16, xml_test::utf16Bytes(u"<a/>") + "x");
  XmlReader r(source.reader());
  EXPECT_EQ(xml_test::dumpDocument(r), u"<a></>");
}

}  // namespace
