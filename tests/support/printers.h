// How failing checks print the system's text: UTF-16 strings as readable
// UTF-8 between quotes (control characters and unpaired surrogates as
// \x{....}), instead of GoogleTest's "\x30B9" escapes for every character.
// Every test program includes this header first (the build passes it with
// -include), so that one printer is in force in all of them.
#ifndef TESTS_SUPPORT_PRINTERS_H
#define TESTS_SUPPORT_PRINTERS_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace test_support {

// u"…" in UTF-8, for failure messages.
void printUtf16(std::u16string_view text, std::ostream* os);

}  // namespace test_support

// GoogleTest picks its printer per type through UniversalPrinter; a full
// specialisation is the documented-by-use way to replace the built-in one
// for a standard type (a PrintTo overload for std::u16string would be
// ambiguous with GoogleTest's own).
namespace testing {
namespace internal {

template <>
class UniversalPrinter<std::u16string> {
 public:
  static void Print(const std::u16string& text, std::ostream* os) {
    test_support::printUtf16(text, os);
  }
};

template <>
class UniversalPrinter<std::u16string_view> {
 public:
  static void Print(std::u16string_view text, std::ostream* os) {
    test_support::printUtf16(text, os);
  }
};

}  // namespace internal
}  // namespace testing

#endif
