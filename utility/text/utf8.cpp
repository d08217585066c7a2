#include "utility/text/utf8.h"

#include <cstdint>

namespace tansy {

namespace {

bool isHighSurrogate(std::uint32_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLowSurrogate(std::uint32_t c) { return c >= 0xDC00 && c < 0xE000; }

void appendUtf8(std::uint32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// What a conversion from UTF-16 does with the units UTF-8 cannot carry or a
// name must not hold.
enum class Refuse {
  Nothing,           // a lone surrogate becomes U+FFFD
  LoneSurrogates,    // a lone surrogate fails the conversion
  NulAndSurrogates,  // so does a NUL
};

// Converts; false when the policy refuses a unit.
bool convert(std::u16string_view text, std::string& out, Refuse refuse) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (refuse == Refuse::NulAndSurrogates && c == 0) return false;
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
      if (refuse != Refuse::Nothing) return false;
      c = 0xFFFD;
    }
    appendUtf8(c, out);
  }
  return true;
}

// The code point of the well-formed sequence at bytes[i], with its length in
// `length`; 0 in `length` when the byte at i starts none.
std::uint32_t decodeAt(std::string_view bytes, std::size_t i, std::size_t& length) {
  const unsigned char lead = static_cast<unsigned char>(bytes[i]);
  length = lead < 0x80                   ? 1
           : lead >= 0xC2 && lead < 0xE0 ? 2
           : lead >= 0xE0 && lead < 0xF0 ? 3
           : lead >= 0xF0 && lead < 0xF5 ? 4
                                         : 0;
  std::uint32_t c = length == 1   ? lead
                    : length == 2 ? lead & 0x1F
                    : length == 3 ? lead & 0x0F
                                  : lead & 0x07;
  bool good = length != 0 && i + length <= bytes.size();
  for (std::size_t k = 1; good && k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
    if ((next & 0xC0) != 0x80) good = false;
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
  if (good && ((length == 3 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) ||
               (length == 4 && (c < 0x10000 || c > 0x10FFFF)))) {
    good = false;
  }
  if (!good) length = 0;
  return c;
}

void appendUtf16(std::uint32_t c, std::u16string& out) {
  if (c >= 0x10000) {
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

}  // namespace

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  convert(text, out, Refuse::Nothing);
  return out;
}

bool utf16ToUtf8Name(std::u16string_view text, std::string& out) {
  return convert(text, out, Refuse::NulAndSurrogates);
}

bool utf16ToUtf8Exact(std::u16string_view text, std::string& out) {
  return convert(text, out, Refuse::LoneSurrogates);
}

std::u16string utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t length;
    const std::uint32_t c = decodeAt(bytes, i, length);
    if (length == 0) {
      out += u'\xFFFD';
      ++i;
      continue;
    }
    appendUtf16(c, out);
    i += length;
  }
  return out;
}

std::size_t utf8ToUtf16Exact(std::string_view bytes, std::u16string& out) {
  out.clear();
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t length;
    const std::uint32_t c = decodeAt(bytes, i, length);
    if (length == 0) return i;
    appendUtf16(c, out);
    i += length;
  }
  return std::string_view::npos;
}

}  // namespace tansy
