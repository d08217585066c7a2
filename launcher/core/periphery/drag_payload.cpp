#include "launcher/core/periphery/drag_payload.h"

#include <vector>

#include "utility/exception.h"
#include "utility/file/path.h"
#include "utility/text/char_class.h"
#include "utility/text/cp932.h"

namespace {

constexpr std::uint32_t kTextFormat = 1;          // CF_TEXT
constexpr std::uint32_t kUnicodeTextFormat = 13;  // CF_UNICODETEXT
constexpr std::uint32_t kFileListFormat = 15;     // CF_HDROP
constexpr std::uint32_t kFileListHeaderSize = 20;

void appendUnit(std::string& bytes, char16_t unit) {
  bytes.push_back(static_cast<char>(unit & 0xFF));
  bytes.push_back(static_cast<char>(unit >> 8));
}

void appendUint32(std::string& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::string wideBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(2 * text.size() + 2);
  for (const char16_t unit : text) appendUnit(bytes, unit);
  appendUnit(bytes, 0);
  return bytes;
}

}  // namespace

DragDataKind dragKindFor(std::u16string_view rowPath) {
  if (rowPath.size() < 2) return DragDataKind::url;
  const bool drive = tansy::isAlphaUnit(rowPath[0]) && rowPath[1] == u':';
  // Either separator, as for the row icons: explorer mode's rows keep "/".
  const bool network = tansy::isNetworkPath(rowPath);
  return drive || network ? DragDataKind::file : DragDataKind::url;
}

DragPayload makeDragPayload(std::u16string_view rowPath) {
  DragPayload payload;
  payload.path = std::u16string(rowPath);
  try {
    std::string multibyte = tansy::wideToMultibyte(rowPath);
    multibyte.push_back('\0');
    payload.multibyte = std::move(multibyte);
  } catch (const tansy::Exception&) {
    // Decided here, once: a receiver then never sees a multibyte format it
    // cannot get, and takes the Unicode ones.
  }
  payload.wide = wideBytes(rowPath);
  appendUint32(payload.fileList, kFileListHeaderSize);  // offset of the list
  appendUint32(payload.fileList, 0);                    // point x
  appendUint32(payload.fileList, 0);                    // point y
  appendUint32(payload.fileList, 0);                    // non-client
  appendUint32(payload.fileList, 1);                    // wide names
  payload.fileList += payload.wide;
  appendUnit(payload.fileList, 0);  // the end of the list
  return payload;
}

std::u16string unicodeTextOfBlock(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  if (data == nullptr) return text;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

std::u16string multibyteTextOfBlock(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr) return {};
  std::size_t length = 0;
  while (length < size && data[length] != 0) ++length;
  std::vector<char16_t> units(length);
  const std::size_t count = tansy::decodeCp932(data, length, units.data());
  if (count == tansy::cp932Invalid) return {};
  return std::u16string(units.data(), count);
}

bool fileListIsBounded(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < kFileListHeaderSize) return false;
  const auto read32 = [data](std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
           (static_cast<std::uint32_t>(data[at + 2]) << 16) |
           (static_cast<std::uint32_t>(data[at + 3]) << 24);
  };
  const std::uint32_t offset = read32(0);
  const bool wide = read32(16) != 0;
  if (offset >= size) return false;
  // The first name ends at its zero; the readers go no further for the
  // first name, which is all a drop takes.
  if (wide) {
    for (std::size_t i = offset; i + 1 < size; i += 2) {
      if (data[i] == 0 && data[i + 1] == 0) return true;
    }
    return false;
  }
  for (std::size_t i = offset; i < size; ++i) {
    if (data[i] == 0) return true;
  }
  return false;
}

bool isDroppableFormat(std::uint32_t clipboardFormat) {
  return clipboardFormat == kTextFormat || clipboardFormat == kUnicodeTextFormat ||
         clipboardFormat == kFileListFormat;
}

std::uint32_t mapDropEffect(std::uint32_t wanted, std::uint32_t allowed) {
  namespace e = drop_effect;
  if ((allowed & wanted) == wanted) return wanted;
  std::uint32_t first = e::none;
  if (wanted == e::copy) {
    first = e::move;
  } else if (wanted == e::move) {
    first = e::copy;
  } else {
    return e::none;
  }
  if (allowed & first) return first;
  if (allowed & e::link) return e::link;
  return e::none;
}
