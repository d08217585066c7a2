#include "utility/xml/xml_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/thrown.h"
#include "tests/utility/xml/xml_test_source.h"
#include "utility/exception.h"
#include "utility/stream/ansi_decoder.h"
#include "utility/stream/ansi_encoder.h"
#include "utility/stream/memory_stream.h"
#include "utility/stream/utf16_stream.h"
#include "utility/xml/xml_escape.h"
#include "utility/xml/xml_reader.h"

namespace {

using tansy::XmlWriter;
using xml_test::SourceKind;
using xml_test::TestSource;

// Writes through a writer over a stream of UTF-16 units and returns the text.
template <class Write>
std::u16string written(Write write, std::u16string_view prolog = {}) {
  tansy::MemoryOutputStream out;
  {
    XmlWriter w(out, prolog);
    write(w);
  }
  const std::string& b = out.bytes();
  std::u16string text;
  for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
    text += static_cast<char16_t>(static_cast<unsigned char>(b[i]) |
                                  static_cast<unsigned char>(b[i + 1]) << 8);
  }
  return text;
}

TEST(XmlWriterTest, LaysOutOneElementPerLine) {
  EXPECT_EQ(written([](XmlWriter& w) {
              w.startElement(u"root");
              w.attribute(u"v", u"1");
              w.closeStartTag();
              w.startElement(u"first");
              w.attribute(u"a", u"x");
              w.closeStartTag();
              w.text(u"text");
              w.endElement(u"first");
              w.startElement(u"second");
              w.closeEmptyElement();
              w.startElement(u"third");
              w.closeStartTag();
              w.startElement(u"inner");
              w.closeEmptyElement();
              w.endElement(u"third");
              w.endElement(u"root");
            }),
            u"<root v=\"1\">\n"
            u"\t<first a=\"x\">text</first>\n"
            u"\t<second/>\n"
            u"\t<third>\n"
            u"\t\t<inner/>\n"
            u"\t</third>\n"
            u"</root>");
}

TEST(XmlWriterTest, SmallDocuments) {
  EXPECT_EQ(written([](XmlWriter& w) {
              w.startElement(u"r");
              w.closeStartTag();
              w.endElement(u"r");
            }),
            u"<r></r>");
  EXPECT_EQ(written([](XmlWriter& w) {
              w.startElement(u"r");
              w.closeEmptyElement();
            }),
            u"<r/>");
  // Text after a child follows its end tag on the same line.
  EXPECT_EQ(written([](XmlWriter& w) {
              w.startElement(u"r");
              w.closeStartTag();
              w.text(u"x");
              w.startElement(u"a");
              w.closeEmptyElement();
              w.text(u"y");
              w.endElement(u"r");
            }),
            u"<r>x\n\t<a/>y\n</r>");
  // The prolog comes first, unchanged, and no line break follows it.
  EXPECT_EQ(written(
                [](XmlWriter& w) {
                  w.startElement(u"r");
                  w.closeEmptyElement();
                },
                u"<?p &?>\n"),
            u"<?p &?>\n<r/>");
}

TEST(XmlWriterTest, IndentsDeepNestingWithOneTabPerLevel) {
  const std::u16string text = written([](XmlWriter& w) {
    for (int i = 0; i < 40; ++i) {
      w.startElement(u"e");
      w.closeStartTag();
    }
    w.startElement(u"leaf");
    w.closeEmptyElement();
    for (int i = 0; i < 40; ++i) w.endElement(u"e");
  });
  EXPECT_NE(text.find(u"\n" + std::u16string(40, u'\t') + u"<leaf/>\n" + std::u16string(39, u'\t') +
                      u"</e>"),
            std::u16string::npos);
}

TEST(XmlWriterTest, EscapesTheFiveCharactersInValuesAndText) {
  EXPECT_EQ(written([](XmlWriter& w) {
              w.startElement(u"r");
              w.attribute(u"v", u"<a> & 'b' \"c\"");
              w.closeStartTag();
              w.text(u"1 < 2 > 0 & \"'");
              w.endElement(u"r");
            }),
            u"<r v=\"&lt;a&gt; &amp; &apos;b&apos; &quot;c&quot;\">1 &lt; 2 &gt; 0 &amp; "
            u"&quot;&apos;</r>");
  EXPECT_EQ(tansy::escapeXml(u"x<>&'\"y"), u"x&lt;&gt;&amp;&apos;&quot;y");
  EXPECT_EQ(tansy::escapeXml(u"日本語\t\n"), u"日本語\t\n");
}

TEST(XmlWriterTest, WritesHexTextInLowerCase) {
  const std::vector<std::uint8_t> bytes = {0x00, 0x0a, 0xff, 0x7f, 0xb1};
  EXPECT_EQ(written([&](XmlWriter& w) { w.writeHexText(bytes.data(), bytes.size()); }),
            u"000aff7fb1");
}

// An unbalanced end must not wrap the depth round.
TEST(XmlWriterTest, UnbalancedEndDoesNotIndentForever) {
  EXPECT_EQ(written([](XmlWriter& w) {
              w.startElement(u"a");
              w.closeEmptyElement();
              w.endElement(u"x");
              w.startElement(u"b");
              w.closeEmptyElement();
            }),
            u"<a/>\n</x>\n<b/>");
}

TEST(XmlWriterTest, FlushReachesTheFileAndTheDestructorWritesOutTheRest) {
  tansy::MemoryOutputStream file;
  tansy::Utf16Writer utf16(file);
  {
    XmlWriter w(utf16);
    w.startElement(u"r");
    w.closeEmptyElement();
    EXPECT_EQ(file.bytes(), "");  // still in the UTF-16 writer's buffer
    w.flush();
    EXPECT_EQ(file.bytes(), "\xFF\xFE" + xml_test::utf16Bytes(u"<r/>"));
    EXPECT_EQ(file.flushCount(), 1u);
    w.startElement(u"s");
    w.closeEmptyElement();
  }
  EXPECT_EQ(file.bytes(), "\xFF\xFE" + xml_test::utf16Bytes(u"<r/>\n<s/>"));
}

class FailingStream : public tansy::OutputStream {
 public:
  void write(const void*, std::size_t) override {
    throw tansy::WinApiError(u"ストリームへの書き込みに失敗しました。", 112);
  }
  void flush() override {}
};

TEST(XmlWriterTest, SinkFailuresPassThroughFlushButNotTheDestructor) {
  FailingStream disk;
  tansy::AnsiEncoder encoder(disk);
  auto w = std::make_unique<XmlWriter>(encoder);
  w->startElement(u"r");
  w->closeEmptyElement();
  {
    const auto e = test_support::thrownBy<tansy::WinApiError>([&] { w->flush(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->detail(), u"ストリームへの書き込みに失敗しました。");
  }
  w->startElement(u"s");
  EXPECT_NO_THROW(w.reset());
}

TEST(XmlWriterTest, TextWithoutMultibyteFormIsBadFormat) {
  tansy::MemoryOutputStream out;
  tansy::AnsiEncoder encoder(out);
  XmlWriter w(encoder);
  w.startElement(u"r");
  w.closeStartTag();
  const auto e = test_support::thrownBy<tansy::Exception>([&] {
    w.text(u"\xD800");
    w.flush();
  });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind(), tansy::ErrorKind::BadFormat);
}

// What the writer writes, the reader reads back unchanged, over both
// encodings.
class XmlRoundTripTest : public testing::TestWithParam<SourceKind> {};

INSTANTIATE_TEST_SUITE_P(BothSources, XmlRoundTripTest,
                         testing::Values(SourceKind::Utf16, SourceKind::Ansi),
                         testing::PrintToStringParamName());

TEST_P(XmlRoundTripTest, ValuesAndTextsComeBackUnchanged) {
  const std::vector<std::u16string> texts = {
      u"<a> & 'b' \"c\"",
      u"&lt; stays &amp; as written",
      u"  日本語の  説明\n\t次の行 ",
      u"C:/Program Files/x.exe /q \"%1\"",
      u">",
  };
  const std::vector<std::uint8_t> blob = {0x00, 0x9f, 0xa0, 0xff, 0x10};
  tansy::MemoryOutputStream out;
  {
    std::unique_ptr<tansy::Utf16Writer> utf16;
    std::unique_ptr<tansy::AnsiEncoder> ansi;
    std::unique_ptr<XmlWriter> w;
    if (GetParam() == SourceKind::Utf16) {
      utf16 = std::make_unique<tansy::Utf16Writer>(out);
      w = std::make_unique<XmlWriter>(*utf16);
    } else {
      ansi = std::make_unique<tansy::AnsiEncoder>(out);
      w = std::make_unique<XmlWriter>(*ansi);
    }
    w->startElement(u"Root");
    w->closeStartTag();
    for (const std::u16string& t : texts) {
      w->startElement(u"item");
      w->attribute(u"value", t);
      w->attribute(u"other", u"");
      w->closeStartTag();
      w->text(t);
      w->endElement(u"item");
    }
    w->startElement(u"blob");
    w->closeStartTag();
    w->writeHexText(blob.data(), blob.size());
    w->endElement(u"blob");
    w->endElement(u"Root");
    w->flush();
  }

  TestSource source(GetParam(), out.bytes());
  if (GetParam() == SourceKind::Utf16) tansy::skipByteOrderMark(source.reader());
  tansy::XmlReader r(source.reader());
  std::u16string name, value, text;
  ASSERT_TRUE(tansy::findElement(r, u"Root"));
  r.skipAttributes();
  for (const std::u16string& t : texts) {
    ASSERT_TRUE(tansy::findElement(r, u"item"));
    ASSERT_TRUE(r.readAttributeName(name));
    EXPECT_EQ(name, u"value");
    r.readAttributeValue(value);
    EXPECT_EQ(value, t);
    ASSERT_TRUE(r.readAttributeName(name));
    r.readAttributeValue(value);
    EXPECT_EQ(value, u"");
    EXPECT_FALSE(r.readAttributeName(name));
    ASSERT_TRUE(r.nextText());
    r.readText(text);
    EXPECT_EQ(text, t);
    EXPECT_EQ(r.next(), tansy::XmlReader::closed);
  }
  ASSERT_TRUE(tansy::findElement(r, u"blob"));
  r.skipAttributes();
  ASSERT_TRUE(r.nextText());
  std::vector<std::uint8_t> bytes;
  r.readHexText(bytes);
  EXPECT_EQ(bytes, blob);
  EXPECT_EQ(r.next(), tansy::XmlReader::closed);
  EXPECT_FALSE(r.nextElement());  // </Root>
  EXPECT_EQ(r.next(), tansy::XmlReader::closed);
}

}  // namespace
