// UTF-8 at the boundaries that speak it: POSIX file names, user names and
// process arguments, and test messages. Everything inside stays UTF-16.
#ifndef TANSY_UTILITY_TEXT_UTF8_H
#define TANSY_UTILITY_TEXT_UTF8_H

#include <cstddef>
#include <string>
#include <string_view>

namespace tansy {

// A lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

// A byte sequence that is not well-formed UTF-8 becomes U+FFFD, one for each
// byte it cannot use.
std::u16string utf8ToUtf16(std::string_view bytes);

// The exact form of a name handed to the system: false, with out unspecified,
// for a NUL (which would cut the name short) or a lone surrogate.
bool utf16ToUtf8Name(std::u16string_view text, std::string& out);

// The exact UTF-8 form of text, for files that must read back as they were
// written: false, with out unspecified, for a lone surrogate (NUL is a
// character like any other here).
bool utf16ToUtf8Exact(std::u16string_view text, std::string& out);

// The exact UTF-16 form of well-formed UTF-8, for readers that refuse
// anything else: std::string_view::npos when every byte belongs to a
// well-formed sequence, else the offset of the first byte that does not
// (out then unspecified).
std::size_t utf8ToUtf16Exact(std::string_view bytes, std::u16string& out);

}  // namespace tansy

#endif
