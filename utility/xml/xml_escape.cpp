#include "utility/xml/xml_escape.h"

namespace tansy {

namespace {

struct Reference {
  std::u16string_view text;  // from "&" through ";"
  char16_t unit;
};

constexpr Reference kReferences[] = {
    {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&amp;", u'&'}, {u"&apos;", u'\''}, {u"&quot;", u'"'},
};

// The unit a reference at text[0] (an "&") stands for, and its length; 0
// when no reference of the five starts there.
std::size_t matchReference(std::u16string_view text, char16_t& unit) {
  if (text.size() < 4) return 0;
  const Reference* candidate;
  switch (text[1]) {
    case u'l':
      candidate = &kReferences[0];
      break;
    case u'g':
      candidate = &kReferences[1];
      break;
    case u'a':
      candidate = text[2] == u'm' ? &kReferences[2] : &kReferences[3];
      break;
    case u'q':
      candidate = &kReferences[4];
      break;
    default:
      return 0;
  }
  if (text.substr(0, candidate->text.size()) != candidate->text) return 0;
  unit = candidate->unit;
  return candidate->text.size();
}

}  // namespace

std::u16string escapeXml(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  escapeXmlRuns(text, [&out](std::u16string_view piece) { out.append(piece); });
  return out;
}

void unescapeXmlInPlace(std::u16string& text) {
  const std::size_t size = text.size();
  char16_t* p = &text[0];
  std::size_t in = 0;
  while (in < size && p[in] != u'&') ++in;
  if (in == size) return;
  std::size_t out = in;
  while (in < size) {
    const char16_t c = p[in];
    char16_t unit;
    const std::size_t length =
        c == u'&' ? matchReference(std::u16string_view(p + in, size - in), unit) : 0;
    if (length > 0) {
      p[out++] = unit;
      in += length;
    } else {
      p[out++] = c;
      ++in;
    }
  }
  text.resize(out);
}

}  // namespace tansy
