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

// The system's value types, printed field by field instead of as byte
// dumps. Declared here for every test program; each is defined in the test
// support library of the area that owns the type (tests/support/
// printers.cpp for the database's, tests/launcher/core/ for the
// launcher's), so a program links the definitions of what it prints.
struct Command;
struct ListedUsage;
struct FuzzyKeys;
struct SettingRect;
struct KeyStroke;
struct KeyBinding;
void PrintTo(const Command& command, std::ostream* os);
void PrintTo(const ListedUsage& usage, std::ostream* os);
void PrintTo(const FuzzyKeys& keys, std::ostream* os);
void PrintTo(const SettingRect& rect, std::ostream* os);
void PrintTo(const KeyStroke& stroke, std::ostream* os);
void PrintTo(const KeyBinding& binding, std::ostream* os);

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
