#include "utility/shell/internet_shortcut.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "utility/exception.h"
#include "utility/stream/memory_stream.h"

namespace tansy {
namespace {

std::u16string urlOf(const std::string& bytes) {
  MemoryInputStream stream(bytes);
  return readInternetShortcutUrl(stream);
}

void expectNoUrl(const std::string& bytes) {
  try {
    urlOf(bytes);
    FAIL() << "no exception for " << bytes;
  } catch (const Exception& e) {
    EXPECT_EQ(e.detail(), u"インターネットショートカットの解析に失敗しました。");
    EXPECT_EQ(e.kind(), ErrorKind::Other);
  }
}

TEST(InternetShortcutTest, ReadsTheUrlWhateverTheLineEnds) {
  const char* texts[] = {
      "[InternetShortcut]\r\nURL=http://example.com/\r\n",
      "[InternetShortcut]\rURL=http://example.com/\r",
      "[InternetShortcut]\nURL=http://example.com/",
      "[DEFAULT]\r\nBASEURL=x\r\n[InternetShortcut]\r\nURL = \"http://example.com/\"  \r\n",
  };
  for (const char* text : texts) EXPECT_EQ(urlOf(text), u"http://example.com/") << text;
}

TEST(InternetShortcutTest, DecodesTheJapaneseCodePage) {
  // "http://例.jp/" with 例 in CP932 (0x97 0xE1).
  EXPECT_EQ(urlOf("[InternetShortcut]\r\nURL=http://\x97\xE1.jp/\r\n"), u"http://例.jp/");
}

TEST(InternetShortcutTest, WithoutTheUrlThrows) {
  expectNoUrl("");
  // A key before any header is in the unnamed section.
  expectNoUrl("URL=http://example.com/\r\n[InternetShortcut]\r\n");
  expectNoUrl("[internetshortcut]\r\nURL=http://example.com/\r\n");
  expectNoUrl("[InternetShortcut]\r\nurl=http://example.com/\r\n");
}

TEST(InternetShortcutTest, ReadsAFile) {
  test_support::TempDir dir;
  const std::u16string path =
      dir.writeFile(u"link.url", "[InternetShortcut]\r\nURL=file:///c:/x\r\n");
  EXPECT_EQ(readInternetShortcutUrl(path), u"file:///c:/x");
  EXPECT_THROW(readInternetShortcutUrl(dir.file(u"missing.url")), Exception);
}

TEST(InternetShortcutTest, DocumentKeepsTheUrlOnOneLine) {
  const IniDocument document =
      internetShortcutDocument(std::u16string(u"http://a/\r\nIconFile=\\\\host\\x\0y", 30));
  const std::u16string url = u"http://a/  IconFile=\\\\host\\x y";
  EXPECT_EQ(*document.value(u"DEFAULT", u"BASEURL"), url);
  EXPECT_EQ(*document.value(u"InternetShortcut", u"URL"), url);
  EXPECT_EQ(document.value(u"InternetShortcut", u"IconFile"), nullptr);
  EXPECT_EQ(document.sections().size(), 2u);
}

}  // namespace
}  // namespace tansy
