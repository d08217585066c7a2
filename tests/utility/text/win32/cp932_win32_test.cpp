// The code page tables against Windows' own strict conversions, for every
// one- and two-byte sequence and every unit of the BMP.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "utility/text/cp932.h"

namespace {

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// Collects differences and reports the first few, not thousands of lines.
class Differences {
 public:
  void add(std::string line) {
    if (lines_.size() < 20) lines_.push_back(std::move(line));
    ++count_;
  }
  void check() const {
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    EXPECT_EQ(count_, 0u) << all;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t count_ = 0;
};

TEST(Cp932Windows, DecodesEverySequenceAsWindows) {
  Differences differences;
  for (unsigned seq = 0; seq < 0x10100; ++seq) {
    const bool single = seq < 0x100;
    const std::uint8_t bytes[2] = {std::uint8_t(single ? seq : seq >> 8), std::uint8_t(seq)};
    const int length = single ? 1 : 2;
    wchar_t theirs[4] = {};
    const int theirCount = MultiByteToWideChar(
        932, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes), length, theirs, 4);
    char16_t ours[4] = {};
    const std::size_t ourCount = tansy::decodeCp932(bytes, std::size_t(length), ours);
    const bool same =
        theirCount == 0
            ? ourCount == tansy::cp932Invalid
            : ourCount == std::size_t(theirCount) &&
                  std::u16string(ours, ourCount) ==
                      std::u16string(reinterpret_cast<const char16_t*>(theirs), ourCount);
    if (!same) {
      differences.add("bytes " + hex(single ? seq : seq & 0xFFFF) + ": Windows " +
                      (theirCount ? hex(theirs[0]) : "fails") + ", ours " +
                      (ourCount == tansy::cp932Invalid ? "fails" : hex(ours[0])));
    }
  }
  differences.check();
}

// Where the encoding differs from WideCharToMultiByte on purpose.
struct EncodeDeviation {
  char16_t first;
  char16_t last;
};

const EncodeDeviation encodeDeviations[] = {
    // Windows writes these private-use characters as the single bytes 0xA0
    // and 0xFD-0xFF, which its own strict decoding rejects. They are refused
    // here, so that everything that is encoded also decodes.
    {0xF8F0, 0xF8F3},
};

bool isEncodeDeviation(unsigned unit) {
  for (const EncodeDeviation& d : encodeDeviations) {
    if (unit >= d.first && unit <= d.last) return true;
  }
  return false;
}

TEST(Cp932Windows, EncodesEveryUnitAsWindowsWithoutBestFit) {
  Differences differences;
  for (unsigned unit = 0; unit < 0x10000; ++unit) {
    const wchar_t wide = wchar_t(unit);
    char theirs[4] = {};
    BOOL usedDefault = FALSE;
    const int theirCount =
        WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, &wide, 1, theirs, 4, nullptr, &usedDefault);
    const bool theyConvert = theirCount > 0 && !usedDefault;
    const char16_t narrow = char16_t(unit);
    std::uint8_t ours[2] = {};
    const std::size_t ourCount = tansy::encodeCp932(&narrow, 1, ours);
    const bool weConvert = ourCount != tansy::cp932Invalid;

    bool same = theyConvert == weConvert;
    if (same && weConvert) {
      same = ourCount == std::size_t(theirCount) &&
             std::string(reinterpret_cast<const char*>(ours), ourCount) ==
                 std::string(theirs, ourCount);
    }
    const bool expected = isEncodeDeviation(unit) ? theyConvert && !weConvert : same;
    if (!expected) {
      std::string line = "U+" + hex(unit) + ": Windows ";
      line += theyConvert ? hex(std::uint8_t(theirs[0])) +
                                (theirCount > 1 ? " " + hex(std::uint8_t(theirs[1])) : "")
                          : "fails";
      line += ", ours ";
      line += weConvert ? hex(ours[0]) + (ourCount > 1 ? " " + hex(ours[1]) : "") : "fails";
      if (isEncodeDeviation(unit)) line += " (listed as a deviation)";
      differences.add(line);
    }
  }
  differences.check();
}

}  // namespace
