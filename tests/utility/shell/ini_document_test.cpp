#include "utility/shell/ini_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utility/stream/memory_stream.h"

namespace tansy {
namespace {

class Lines : public LineSource {
 public:
  explicit Lines(std::vector<std::u16string> lines) : lines_(std::move(lines)) {}
  bool nextLine(std::u16string& line) override {
    if (next_ == lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }

 private:
  std::vector<std::u16string> lines_;
  std::size_t next_ = 0;
};

IniDocument parsed(std::vector<std::u16string> lines) {
  Lines source(std::move(lines));
  IniDocument document;
  document.parse(source);
  return document;
}

std::u16string written(const IniDocument& document) {
  MemoryOutputStream bytes;
  {
    TextWriter writer(bytes);
    document.write(writer);
    writer.flush();
  }
  return std::u16string(reinterpret_cast<const char16_t*>(bytes.bytes().data()),
                        bytes.bytes().size() / 2);
}

TEST(IniDocumentTest, ParsesPairsIntoSections) {
  const IniDocument document = parsed({
      u"early = before",
      u"  [ Main ]  ",
      u"key=value",
      u"  spaced key \t=  spaced value  ",
      u"quoted = \"in quotes\"",
      u"lone = \"",
      u"empty =",
      u"equals = a=b",
      u"# comment = no",
      u"; comment = no",
      u"no equals sign",
      u"[unclosed",
      u"after = unclosed",
  });
  ASSERT_EQ(document.sections().size(), 2u);
  EXPECT_EQ(document.sections()[0].name, u"");
  EXPECT_EQ(*document.value(u"", u"early"), u"before");
  EXPECT_EQ(document.sections()[1].name, u"Main");
  const struct {
    const char16_t* key;
    const char16_t* value;
  } expected[] = {{u"key", u"value"},        {u"spaced key", u"spaced value"},
                  {u"quoted", u"in quotes"}, {u"lone", u"\""},
                  {u"empty", u""},           {u"equals", u"a=b"},
                  {u"after", u"unclosed"}};
  ASSERT_EQ(document.sections()[1].pairs.size(), std::size(expected));
  for (const auto& e : expected) {
    const std::u16string* value = document.value(u"Main", e.key);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, e.value);
  }
  EXPECT_EQ(document.value(u"Main", u"# comment"), nullptr);
  EXPECT_EQ(document.value(u"main", u"key"), nullptr);  // case matters
  EXPECT_EQ(document.value(u"Main", u"Key"), nullptr);
  EXPECT_EQ(document.section(u"Missing"), nullptr);
}

TEST(IniDocumentTest, RepeatedHeaderContinuesItsSection) {
  const IniDocument document =
      parsed({u"[a]", u"x=1", u"[b]", u"y=2", u"[a]", u"x=3", u"[]", u"z=4"});
  ASSERT_EQ(document.sections().size(), 3u);
  EXPECT_EQ(document.section(u"a")->pairs.size(), 2u);
  EXPECT_EQ(*document.value(u"a", u"x"), u"1");  // the first of duplicate keys
  EXPECT_EQ(*document.value(u"", u"z"), u"4");
}

TEST(IniDocumentTest, WritesSectionsWithQuotedValues) {
  IniDocument document;
  IniDocument::Section& first = document.addSection(u"One");
  IniDocument::setValue(first, u"k", u"v");
  IniDocument::setValue(first, u"k2", u"");
  document.addSection(u"Two");
  EXPECT_EQ(written(document), u"[One]\nk = \"v\"\nk2 = \"\"\n\n[Two]\n\n");

  // What is written reads back.
  const IniDocument again = parsed({u"[One]", u"k = \"v\"", u"k2 = \"\"", u"", u"[Two]", u""});
  EXPECT_EQ(*again.value(u"One", u"k"), u"v");
  EXPECT_EQ(*again.value(u"One", u"k2"), u"");
}

}  // namespace
}  // namespace tansy
