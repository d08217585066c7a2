// UTF-16 text as the little-endian bytes the files hold, and back, for tests
// that build or inspect file contents.
#ifndef TESTS_SUPPORT_UTF16_BYTES_H
#define TESTS_SUPPORT_UTF16_BYTES_H

#include <string>
#include <string_view>

namespace test_support {

// The code units as little-endian bytes, without a byte order mark.
std::string utf16le(std::u16string_view text);
// Little-endian bytes back to code units; an odd last byte is dropped.
std::u16string fromUtf16le(std::string_view bytes);

}  // namespace test_support

#endif
