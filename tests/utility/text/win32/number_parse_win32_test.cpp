// The number parsing against the runtime's wcstol and wcstoul.
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "utility/text/number_parse.h"

namespace {

const wchar_t* const texts[] = {
    L"",
    L"   ",
    L"12 ",
    L"12a",
    L" \t\n+7",
    L"\x3000-12",
    L"\x00A0"
    L"5",
    L"\x2028"
    L"5",
    L"\x0085"
    L"5",
    L"-1",
    L"- 1",
    L"+-1",
    L"--1",
    L"2147483647",
    L"2147483648",
    L"-2147483648",
    L"-2147483649",
    L"4294967295",
    L"4294967296",
    L"-4294967295",
    L"-4294967296",
    L"99999999999999999999x",
    L"0x1F",
    L"-0X1f",
    L"1F",
    L"0x",
    L"0xg",
    L"0x0x",
    L"0xFFFFFFFF",
    L"0x100000000",
    L"010",
    L"08",
    L"0",
    L"-0",
    L"90",
    L"101",
    L"zZ",
    L"z",
    L"\xFF11\xFF12",
    L"\xFF10x1",
    L"\x0661\x0660",
    L"\x0967\x1041\x1811\x17E1\x0E51",
    L"\x19D1",
    L"\xA621",
    L"\x0DE7",
    L"\xFF41",
    L"\x00B2",
    L"\x2460",
    L"7\xFF15",
};

const int radixes[] = {0, 2, 8, 10, 16, 36, 1, 37};

std::string describe(const wchar_t* text, int radix) {
  std::string out;
  for (const wchar_t* p = text; *p; ++p) {
    char unit[8];
    std::snprintf(unit, sizeof unit, "%04X ", unsigned(*p));
    out += unit;
  }
  return "[" + out + "] radix " + std::to_string(radix);
}

TEST(NumberParseWindows, AgreesWithTheRuntime) {
  ASSERT_NE(_wsetlocale(LC_ALL, L"japanese"), nullptr);
  for (const wchar_t* text : texts) {
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text), std::wcslen(text));
    for (int radix : radixes) {
      // With a radix it does not take the runtime leaves the end pointer
      // as it was: no number.
      wchar_t* end = const_cast<wchar_t*>(text);
      errno = 0;
      const long signedValue = std::wcstol(text, &end, radix);
      const bool signedOverflow = errno == ERANGE;
      const std::size_t signedEnd = std::size_t(end - text);
      end = const_cast<wchar_t*>(text);
      errno = 0;
      const unsigned long unsignedValue = std::wcstoul(text, &end, radix);
      const bool unsignedOverflow = errno == ERANGE;
      const std::size_t unsignedEnd = std::size_t(end - text);

      const tansy::ParsedNumber s = tansy::parseSignedNumber(view, radix);
      EXPECT_EQ(s.bits, static_cast<std::uint32_t>(signedValue)) << describe(text, radix);
      EXPECT_EQ(s.end, signedEnd) << describe(text, radix);
      EXPECT_EQ(s.overflow, signedOverflow) << describe(text, radix);
      const tansy::ParsedNumber u = tansy::parseUnsignedNumber(view, radix);
      // Known deviation of Wine: its wcstoul gives 1 for a negative number
      // too large in magnitude (Wine clamps a 64-bit parse to -ULONG_MAX and
      // negates). Windows' runtime, like ours, gives ULONG_MAX with ERANGE.
      const bool wineNegativeOverflow =
          view.find(u'-') != view.npos && unsignedOverflow && unsignedValue == 1;
      EXPECT_EQ(u.bits,
                wineNegativeOverflow ? 0xFFFFFFFFu : static_cast<std::uint32_t>(unsignedValue))
          << describe(text, radix);
      EXPECT_EQ(u.end, unsignedEnd) << describe(text, radix);
      EXPECT_EQ(u.overflow, unsignedOverflow) << describe(text, radix);
    }
  }
  _wsetlocale(LC_ALL, L"C");
}

TEST(NumberParseWindows, SixtyFourBitsAgreeWithTheRuntime) {
  ASSERT_NE(_wsetlocale(LC_ALL, L"japanese"), nullptr);
  const wchar_t* const wide[] = {L"9223372036854775807",
                                 L"9223372036854775808",
                                 L"-9223372036854775808",
                                 L"-9223372036854775809",
                                 L"18446744073709551616x",
                                 L"4294967809",
                                 L"-1"};
  std::vector<const wchar_t*> all(std::begin(texts), std::end(texts));
  all.insert(all.end(), std::begin(wide), std::end(wide));
  for (const wchar_t* text : all) {
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text), std::wcslen(text));
    for (int radix : radixes) {
      wchar_t* end = const_cast<wchar_t*>(text);
      errno = 0;
      const long long value = _wcstoi64(text, &end, radix);
      const tansy::ParsedNumber64 parsed = tansy::parseSignedNumber64(view, radix);
      EXPECT_EQ(parsed.bits, static_cast<std::uint64_t>(value)) << describe(text, radix);
      EXPECT_EQ(parsed.end, std::size_t(end - text)) << describe(text, radix);
      EXPECT_EQ(parsed.overflow, errno == ERANGE) << describe(text, radix);
    }
  }
  _wsetlocale(LC_ALL, L"C");
}

}  // namespace
