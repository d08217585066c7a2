// What a dragged row offers, byte for byte, and how dropped blocks are read
// within their bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/core/periphery/drag_payload.h"
#include "tests/support/temp_dir.h"

namespace {

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

std::string utf16le(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

const std::uint8_t* data(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

TEST(DragPayloadTest, DrivesAndNetworkPathsDragAsFiles) {
  const struct {
    std::u16string path;
    DragDataKind kind;
  } cases[] = {
      {u"C:\\a.txt", DragDataKind::file},
      {u"c:", DragDataKind::file},
      {u"C:/Data/x", DragDataKind::file},
      {u"\\\\server\\share", DragDataKind::file},
      {u"http://example.com/", DragDataKind::url},
      {u"notepad", DragDataKind::url},
      {u"C", DragDataKind::url},
      // Explorer mode's rows under a share keep their "/" separators: the
      // same network files as for the row icons.
      {u"//server/share", DragDataKind::file},
      {u"//server/share/dir/a.txt", DragDataKind::file},
      {u"\\\\server/share", DragDataKind::file},
      {u"/usr/bin", DragDataKind::url},
      {u"", DragDataKind::url},
      {u"1:\\x", DragDataKind::url},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dragKindFor(c.path), c.kind) << test_support::toUtf8(c.path);
}

TEST(DragPayloadTest, FormatsOfAPath) {
  const DragPayload p = makeDragPayload(u"C:\\表\\a.txt");
  ASSERT_TRUE(p.multibyte.has_value());
  EXPECT_EQ(*p.multibyte, bytes({'C', ':', '\\', 0x95, 0x5C, '\\', 'a', '.', 't', 'x', 't', 0}));
  EXPECT_EQ(p.wide, utf16le(u"C:\\表\\a.txt") + bytes({0, 0}));
  const std::string header = bytes({20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
  EXPECT_EQ(p.fileList, header + utf16le(u"C:\\表\\a.txt") + bytes({0, 0, 0, 0}));
  EXPECT_EQ(p.fileList.size(), 2 * p.path.size() + 24);
}

TEST(DragPayloadTest, PathOutsideTheCodePageHasNoMultibyteForm) {
  const DragPayload p = makeDragPayload(u"C:\\☃\\한.txt");
  EXPECT_FALSE(p.multibyte.has_value());
  EXPECT_EQ(p.wide, utf16le(u"C:\\☃\\한.txt") + bytes({0, 0}));
  EXPECT_EQ(p.fileList.size(), 2 * p.path.size() + 24);
}

TEST(DragPayloadTest, EmptyPath) {
  const DragPayload p = makeDragPayload(u"");
  EXPECT_EQ(p.multibyte, std::optional<std::string>(std::string(1, '\0')));
  EXPECT_EQ(p.wide, bytes({0, 0}));
  EXPECT_EQ(p.fileList.size(), 24u);
}

TEST(DroppedTextTest, UnicodeBlockEndsAtItsZeroOrItsEnd) {
  const std::string terminated = utf16le(u"ab") + bytes({0, 0}) + utf16le(u"cd");
  EXPECT_EQ(unicodeTextOfBlock(data(terminated), terminated.size()), u"ab");
  const std::string open = utf16le(u"日本");
  EXPECT_EQ(unicodeTextOfBlock(data(open), open.size()), u"日本");
  const std::string odd = utf16le(u"xy") + bytes({'z'});
  EXPECT_EQ(unicodeTextOfBlock(data(odd), odd.size()), u"xy");
  EXPECT_EQ(unicodeTextOfBlock(data(odd), 0), u"");
  EXPECT_EQ(unicodeTextOfBlock(data(odd), 1), u"");
  EXPECT_EQ(unicodeTextOfBlock(nullptr, 10), u"");
}

TEST(DroppedTextTest, MultibyteBlockConvertsOrCountsAsEmpty) {
  const std::string text = bytes({0x95, 0x5C, 'x', 0, 'y'});
  EXPECT_EQ(multibyteTextOfBlock(data(text), text.size()), u"表x");
  EXPECT_EQ(multibyteTextOfBlock(data(text), 2), u"表");
  // A lead byte cut off by the block's end, and a byte with no character.
  EXPECT_EQ(multibyteTextOfBlock(data(text), 1), u"");
  const std::string invalid = bytes({'a', 0xA0, 0});
  EXPECT_EQ(multibyteTextOfBlock(data(invalid), invalid.size()), u"");
  EXPECT_EQ(multibyteTextOfBlock(nullptr, 3), u"");
}

TEST(DropEffectTest, FormatsAndEffectMapping) {
  EXPECT_TRUE(isDroppableFormat(1));
  EXPECT_TRUE(isDroppableFormat(13));
  EXPECT_TRUE(isDroppableFormat(15));
  EXPECT_FALSE(isDroppableFormat(7));
  EXPECT_FALSE(isDroppableFormat(0xC000));

  namespace de = drop_effect;
  constexpr std::uint32_t none = de::none, copy = de::copy, move = de::move, link = de::link;
  const struct {
    std::uint32_t wanted, allowed, answer;
  } cases[] = {
      {copy, copy | move | link, copy},
      {copy, move | link, move},
      {copy, link, link},
      {copy, none, none},
      {move, move, move},
      {move, copy | link, copy},
      {move, link, link},
      {move, none, none},
      {none, copy, none},
      {link, link, link},
      {link, copy, none},
      {copy | move, copy, none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mapDropEffect(c.wanted, c.allowed), c.answer) << c.wanted << " of " << c.allowed;
  }
}

}  // namespace
