// The five character references of the dialect: the writer escapes "<", ">",
// "&", "'" and the double quote in attribute values and text, and the reader
// replaces exactly these five references; any other "&" is plain text.
#ifndef TANSY_UTILITY_XML_XML_ESCAPE_H
#define TANSY_UTILITY_XML_XML_ESCAPE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace tansy {

// The reference a unit is written as, or an empty view when it stands as it is.
inline std::u16string_view xmlReference(char16_t c) {
  if (c > u'>') return {};  // above all five: most text leaves here
  switch (c) {
    case u'<':
      return u"&lt;";
    case u'>':
      return u"&gt;";
    case u'&':
      return u"&amp;";
    case u'\'':
      return u"&apos;";
    case u'"':
      return u"&quot;";
    default:
      return {};
  }
}

// Calls emit(std::u16string_view) for every run of units that stay as they
// are and for every reference, in order; a text without special characters
// is one call.
template <class Emit>
void escapeXmlRuns(std::u16string_view text, Emit&& emit) {
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::u16string_view ref = xmlReference(text[i]);
    if (ref.empty()) continue;
    if (i > runStart) emit(text.substr(runStart, i - runStart));
    emit(ref);
    runStart = i + 1;
  }
  if (runStart < text.size()) emit(text.substr(runStart));
}

std::u16string escapeXml(std::u16string_view text);

// Replaces the five references in place (the text can only get shorter).
void unescapeXmlInPlace(std::u16string& text);

}  // namespace tansy

#endif
