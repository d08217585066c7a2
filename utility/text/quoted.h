// A name in the programs' messages: between ASCII double quotes, as every
// message of the keyword manager and the converter shows a path or a
// format's name.
#ifndef TANSY_UTILITY_TEXT_QUOTED_H
#define TANSY_UTILITY_TEXT_QUOTED_H

#include <string>
#include <string_view>

namespace tansy {

inline std::u16string quoted(std::u16string_view text) {
  return u"\"" + std::u16string(text) + u"\"";
}

}  // namespace tansy

#endif
