// Case mapping and classification against the C runtime under the
// "japanese" locale, over the whole BMP. Every difference is listed below;
// an unlisted difference fails, and so does a listed one that has gone, so
// the table says exactly where the two differ.
#include <windows.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cwctype>
#include <string>

#include "utility/text/char_class.h"

namespace {

enum Function { Lower, Upper, IsUpper, IsLower, IsDigit, IsAlpha, IsSpace, functionCount };

const char* const functionNames[] = {"towlower", "towupper", "iswupper", "iswlower",
                                     "iswdigit", "iswalpha", "iswspace"};

struct Deviation {
  Function function;
  char16_t first;
  char16_t last;
};

// Ours follow Unicode's simple case mappings and categories; the runtime's
// tables differ in these places.
const Deviation deviations[] = {
    // Title-case digraphs (Dž Lj Nj Dz): the runtime maps them to neither case.
    {Lower, 0x01C5, 0x01C5},
    {Lower, 0x01C8, 0x01C8},
    {Lower, 0x01CB, 0x01CB},
    {Lower, 0x01F2, 0x01F2},
    {Upper, 0x01C5, 0x01C5},
    {Upper, 0x01C8, 0x01C8},
    {Upper, 0x01CB, 0x01CB},
    {Upper, 0x01F2, 0x01F2},
    // Dotted capital I: its simple lower case is i; the runtime keeps it.
    {Lower, 0x0130, 0x0130},
    // Capital letters that only have a lower case because another capital
    // already owns the small letter: ϴ, ẞ, the Ohm, Kelvin and Angstrom signs.
    {Lower, 0x03F4, 0x03F4},
    {Lower, 0x1E9E, 0x1E9E},
    {Lower, 0x2126, 0x2126},
    {Lower, 0x212A, 0x212B},
    // Small letters whose capital belongs to another small letter: micro
    // sign, dotless i, long s, combining and final forms of Greek, symbol
    // variants, old Cyrillic forms, long s with dot; the runtime keeps them.
    {Upper, 0x00B5, 0x00B5},
    {Upper, 0x0131, 0x0131},
    {Upper, 0x017F, 0x017F},
    {Upper, 0x0345, 0x0345},
    {Upper, 0x03C2, 0x03C2},
    {Upper, 0x03D0, 0x03D1},
    {Upper, 0x03D5, 0x03D6},
    {Upper, 0x03F0, 0x03F1},
    {Upper, 0x03F5, 0x03F5},
    {Upper, 0x1C80, 0x1C88},
    {Upper, 0x1E9B, 0x1E9B},
    {Upper, 0x1FBE, 0x1FBE},
    // Latin-1 signs that Unicode counts as letters (ª µ º) and the runtime's
    // 8-bit table does not; the superscript digits ² ³ ¹ are digits there.
    {IsAlpha, 0x00AA, 0x00AA},
    {IsAlpha, 0x00B5, 0x00B5},
    {IsAlpha, 0x00BA, 0x00BA},
    {IsLower, 0x00B5, 0x00B5},
    {IsDigit, 0x00B2, 0x00B3},
    {IsDigit, 0x00B9, 0x00B9},
    // Superscript i and n: small letters for Unicode, not lower case for the runtime.
    {IsLower, 0x2071, 0x2071},
    {IsLower, 0x207F, 0x207F},
};

bool isListed(Function function, unsigned unit) {
  for (const Deviation& d : deviations) {
    if (d.function == function && unit >= d.first && unit <= d.last) return true;
  }
  return false;
}

unsigned ours(Function function, char16_t c) {
  switch (function) {
    case Lower:
      return tansy::toLowerUnit(c);
    case Upper:
      return tansy::toUpperUnit(c);
    case IsUpper:
      return tansy::isUpperUnit(c);
    case IsLower:
      return tansy::isLowerUnit(c);
    case IsDigit:
      return tansy::isDigitUnit(c);
    case IsAlpha:
      return tansy::isAlphaUnit(c);
    case IsSpace:
      return tansy::isSpaceUnit(c);
    default:
      return 0;
  }
}

unsigned theirs(Function function, wint_t c) {
  switch (function) {
    case Lower:
      return towlower(c);
    case Upper:
      return towupper(c);
    case IsUpper:
      return iswupper(c) != 0;
    case IsLower:
      return iswlower(c) != 0;
    case IsDigit:
      return iswdigit(c) != 0;
    case IsAlpha:
      return iswalpha(c) != 0;
    case IsSpace:
      return iswspace(c) != 0;
    default:
      return 0;
  }
}

class CharClassWindows : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(_wsetlocale(LC_ALL, L"japanese"), nullptr); }
  void TearDown() override { _wsetlocale(LC_ALL, L"C"); }
};

TEST_F(CharClassWindows, DiffersFromTheRuntimeOnlyWhereListed) {
  std::string report;
  std::size_t count = 0;
  for (int f = 0; f < functionCount; ++f) {
    const Function function = Function(f);
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
      const unsigned mine = ours(function, char16_t(unit));
      const unsigned theirsValue = theirs(function, wint_t(unit));
      if ((mine != theirsValue) == isListed(function, unit)) continue;
      if (++count <= 30) {
        char line[96];
        std::snprintf(line, sizeof line, "%s U+%04X: runtime %X, ours %X%s\n", functionNames[f],
                      unit, theirsValue, mine,
                      mine == theirsValue ? " (listed, but the same)" : "");
        report += line;
      }
    }
  }
  EXPECT_EQ(count, 0u) << report;
}

}  // namespace
