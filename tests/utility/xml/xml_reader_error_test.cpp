// Malformed input: every error the reader reports, with its kind and text,
// and data that must end in a tansy::Exception rather than anything worse.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/support/thrown.h"
#include "tests/utility/xml/xml_test_source.h"
#include "utility/exception.h"
#include "utility/xml/xml_reader.h"

namespace {

using tansy::ErrorKind;
using tansy::XmlReader;
using xml_test::SourceKind;
using xml_test::TestSource;

// The two ways callers go through a document: reading everything, or
// reading the top-level names and skipping every element whole.
enum class Walk { Read, Skip };

void skipWalk(XmlReader& r) {
  std::u16string name;
  while (r.nextElement()) {
    r.readElementName(name);
    r.skipAttributes();
    r.skipElement();
  }
}

void walk(Walk how, XmlReader& r) {
  if (how == Walk::Read) {
    xml_test::dumpDocument(r);
  } else {
    skipWalk(r);
  }
}

struct ErrorCase {
  const char* what;
  std::u16string input;
  Walk walk;
  ErrorKind kind;
  std::u16string detail;
};

const std::u16string kEndOfStream = u"ストリームが終端に達しました。";
const std::u16string kCannotGoUp = u"これ以上、上の階層に移動できません。";
const std::u16string kCannotGoDown = u"これ以上、下の階層に移動できません。";

std::u16string deepNesting(std::size_t levels) {
  std::u16string doc;
  for (std::size_t i = 0; i < levels; ++i) doc += u"<d>";
  return doc;
}

class XmlReaderErrorTest : public testing::TestWithParam<SourceKind> {
 protected:
  // Runs the walk and returns the exception it ended in.
  tansy::Exception failure(const std::u16string& input, Walk how) {
    TestSource source = TestSource::fromText(GetParam(), input);
    XmlReader r(source.reader());
    try {
      walk(how, r);
    } catch (const tansy::Exception& e) {
      return e;
    }
    ADD_FAILURE() << "no exception";
    return tansy::Exception(u"");
  }
};

INSTANTIATE_TEST_SUITE_P(BothSources, XmlReaderErrorTest,
                         testing::Values(SourceKind::Utf16, SourceKind::Ansi),
                         testing::PrintToStringParamName());

TEST_P(XmlReaderErrorTest, ReportsEachErrorWithItsKindAndText) {
  const ErrorCase cases[] = {
      {"end tag without >", u"<a></a", Walk::Read, ErrorKind::BadFormat,
       u"終了タグが閉じられていません。"},
      {"data ends after </", u"<a></", Walk::Skip, ErrorKind::BadFormat,
       u"終了タグが閉じられていません。"},
      {"< and one dash", u"<a><-b></a>", Walk::Read, ErrorKind::BadFormat, u"要素名が不正です。"},
      {"comment without -->", u"<a><-- x -></a>", Walk::Skip, ErrorKind::BadFormat,
       u"コメントが終了していません。"},
      {"comment cannot close on its opening dashes", u"<-->", Walk::Read, ErrorKind::BadFormat,
       u"コメントが終了していません。"},
      {"/ not before >", u"<a / >", Walk::Read, ErrorKind::BadFormat,
       u"不正な位置に文字 '/' がありました。"},
      {"/ after a value, not before >", u"<a x=\"1\"/x>", Walk::Read, ErrorKind::BadFormat,
       u"不正な位置に文字 '/' がありました。"},
      {"data ends after the name", u"<a", Walk::Read, ErrorKind::BadFormat, u""},
      {"data ends after a value", u"<a x=\"1\" ", Walk::Read, ErrorKind::BadFormat, u""},
      {"data ends in a skipped start tag", u"<a x=\"1\"", Walk::Skip, ErrorKind::BadFormat, u""},
      {"attribute name without =", u"<a x>", Walk::Read, ErrorKind::BadFormat, u""},
      {"value without closing quote runs to the end", u"<a x=\"1>t</a>", Walk::Read,
       ErrorKind::BadFormat, u""},
      {"end tag with nothing open", u"</a>", Walk::Read, ErrorKind::BadUsage, kCannotGoUp},
      {"end tag after the root", u"<a/></a>", Walk::Skip, ErrorKind::BadUsage, kCannotGoUp},
      {"end tag of another element", u"<a></b>", Walk::Read, ErrorKind::BadUsage,
       u"要素 \"b\" から抜けようとしていますが、現在の要素は \"a\" です。"},
      {"space between </ and the name", u"<a></ a>", Walk::Read, ErrorKind::BadUsage,
       u"要素 \"\" から抜けようとしていますが、現在の要素は \"a\" です。"},
      {"wrong end tag of a skipped element itself", u"<a><b></b></c>", Walk::Skip,
       ErrorKind::BadUsage, u"要素 \"c\" から抜けようとしていますが、現在の要素は \"a\" です。"},
      {"data ends with elements open", u"<a><b x=\"1\">text", Walk::Read, ErrorKind::BadUsage,
       u"以下の要素が閉じられていません。\n<a> <b> "},
      // Skipped elements never enter the stack: only the skipped one shows.
      {"skipped data ends with elements open", u"<a><b/><c>", Walk::Skip, ErrorKind::BadUsage,
       u"以下の要素が閉じられていません。\n<a> "},
      {"nesting beyond the limit", deepNesting(XmlReader::maxDepth + 1), Walk::Read,
       ErrorKind::BadUsage, kCannotGoDown},
      {"skipped nesting that never closes", deepNesting(100000), Walk::Skip, ErrorKind::BadUsage,
       u"以下の要素が閉じられていません。\n<d> "},
      {"data ends after <", u"<a>x<", Walk::Read, ErrorKind::Other, kEndOfStream},
      {"data ends after < in skipped content", u"<a><", Walk::Skip, ErrorKind::Other, kEndOfStream},
      {"data ends after <-", u"<-", Walk::Read, ErrorKind::Other, kEndOfStream},
      {"data ends after / in a start tag", u"<a/", Walk::Read, ErrorKind::Other, kEndOfStream},
      {"data ends after =", u"<a x=", Walk::Read, ErrorKind::Other, kEndOfStream},
  };
  for (const ErrorCase& c : cases) {
    const tansy::Exception e = failure(c.input, c.walk);
    EXPECT_EQ(e.kind(), c.kind) << c.what;
    EXPECT_EQ(e.detail(), c.detail) << c.what;
  }
}

// "/>" pops the element its start tag pushed; without one, nothing is open.
TEST_P(XmlReaderErrorTest, EmptyElementCloseWithNothingOpen) {
  TestSource source = TestSource::fromText(GetParam(), u"/>");
  XmlReader r(source.reader());
  std::u16string name;
  EXPECT_FALSE(r.readAttributeName(name));
  const auto e = test_support::thrownBy<tansy::Exception>([&] { r.next(); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind(), ErrorKind::BadUsage);
  EXPECT_EQ(e->detail(), kCannotGoUp);
}

// A document with every construct, cut at every byte: each prefix reads to
// its end or ends in a tansy::Exception, never anything else.
TEST_P(XmlReaderErrorTest, DocumentCutAnywhere) {
  const std::u16string comment = u"<-- c -->";
  const std::u16string doc =
      comment +
      u"<r a=\"1&amp;2\" b='x'>\n\t<e/>\n\t<t k=\"v\">日本&lt;語</t>\n\t<h>0aff</h>\n</r>";
  const bool utf16 = GetParam() == SourceKind::Utf16;
  const std::string bytes = utf16 ? xml_test::utf16Bytes(doc) : tansy::wideToMultibyte(doc);
  const std::size_t commentBytes = utf16 ? 2 * comment.size() : comment.size();
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    // Only the whole document and the prefixes that hold nothing or just the
    // comment (a lone UTF-16 byte behind them is no unit) leave nothing open.
    const std::size_t units = utf16 ? length / 2 * 2 : length;
    const bool complete = length == bytes.size() || units == 0 || units == commentBytes;
    for (Walk how : {Walk::Read, Walk::Skip}) {
      TestSource source(GetParam(), bytes.substr(0, length));
      XmlReader r(source.reader());
      bool threw = false;
      try {
        walk(how, r);
      } catch (const tansy::Exception&) {
        threw = true;
      }
      EXPECT_EQ(threw, !complete) << "cut at " << length;
    }
  }
}

TEST(XmlReaderAnsiError, InvalidMultibyteTextIsBadFormat) {
  for (const std::string& bytes :
       {std::string("<a>\x81\x20</a>"), std::string("<a x=\"\x82"), std::string("<a>ok</a>\xFF")}) {
    TestSource source(SourceKind::Ansi, bytes);
    XmlReader r(source.reader());
    try {
      xml_test::dumpDocument(r);
      ADD_FAILURE() << "no exception";
    } catch (const tansy::Exception& e) {
      EXPECT_EQ(e.kind(), ErrorKind::BadFormat);
      EXPECT_EQ(e.detail(), u"");
    }
  }
}

}  // namespace
