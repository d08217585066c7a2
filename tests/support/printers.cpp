#include "tests/support/printers.h"

#include <cstdio>

#include "command_db/command.h"
#include "command_db/command_list.h"
#include "command_db/fuzzy_match.h"

namespace test_support {

namespace {

void putCodePoint(char32_t c, std::ostream& os) {
  char bytes[4];
  int count = 0;
  if (c < 0x80) {
    bytes[count++] = static_cast<char>(c);
  } else if (c < 0x800) {
    bytes[count++] = static_cast<char>(0xC0 | (c >> 6));
    bytes[count++] = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes[count++] = static_cast<char>(0xE0 | (c >> 12));
    bytes[count++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[count++] = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes[count++] = static_cast<char>(0xF0 | (c >> 18));
    bytes[count++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes[count++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[count++] = static_cast<char>(0x80 | (c & 0x3F));
  }
  os.write(bytes, count);
}

void putEscape(char32_t c, std::ostream& os) {
  char text[16];
  std::snprintf(text, sizeof text, "\\x{%04X}", static_cast<unsigned>(c));
  os << text;
}

}  // namespace

void printUtf16(std::u16string_view text, std::ostream* os) {
  *os << "u\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      putCodePoint(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00), *os);
      ++i;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      putEscape(unit, *os);  // an unpaired surrogate
    } else if (unit == u'"' || unit == u'\\') {
      *os << '\\' << static_cast<char>(unit);
    } else if (unit < 0x20 || unit == 0x7F) {
      switch (unit) {
        case u'\n':
          *os << "\\n";
          break;
        case u'\r':
          *os << "\\r";
          break;
        case u'\t':
          *os << "\\t";
          break;
        default:
          putEscape(unit, *os);
          break;
      }
    } else {
      putCodePoint(unit, *os);
    }
  }
  *os << '"';
}

}  // namespace test_support

void PrintTo(const Command& command, std::ostream* os) {
  *os << "{keyword ";
  test_support::printUtf16(command.keyword, os);
  *os << ", path ";
  test_support::printUtf16(command.path, os);
  *os << ", args ";
  test_support::printUtf16(command.args, os);
  *os << ", comment ";
  test_support::printUtf16(command.comment, os);
  *os << "}";
}

void PrintTo(const ListedUsage& usage, std::ostream* os) {
  *os << "{text ";
  test_support::printUtf16(usage.text, os);
  *os << ", command " << usage.command << ", time " << usage.time << "}";
}

void PrintTo(const FuzzyKeys& keys, std::ostream* os) {
  *os << "{missed word starts " << keys.missedWordStarts << ", run value " << keys.runValue
      << ", first position " << keys.firstPosition << "}";
}
