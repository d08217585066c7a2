// The library as the keyword manager sees it: the count, the seven records,
// indices outside the table, empty sources, and the order of reading and
// writing.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <new>
#include <utility>
#include <stdexcept>
#include <string>

#include "filters/filter_exports.h"
#include "tests/filters/filter_test_support.h"
#include "utility/exception.h"

using filter_test::convert;
using filter_test::lintel;

namespace {

struct ExpectedInfo {
  std::uint32_t sourceVersion;
  std::u16string sourceName, sourcePatterns;
  std::uint32_t destinationVersion;
  std::u16string destinationName, destinationPatterns;
};

const std::u16string kVer01 = u"Ruvo コマンドデータベース ver 0.1";
const std::u16string kVer10 = u"Ruvo コマンドデータベース ver 1.0";
const std::u16string kXml = u"Ruvo ver 0.2 XMLファイル";
const std::u16string kKws = u"RealOpener キーワードファイル";

const ExpectedInfo kExpected[7] = {
    {0x100, kVer01, u"*.CmdDB,cmd_db", 0x201, kVer10, u"*.ruvo_bin_10"},
    {0x201, kVer10, u"*.ruvo_bin_10", 0x100, kVer01, u"*.CmdDB,cmd_db"},
    {0x201, kVer10, u"*.ruvo_bin_10", 0, kXml, u"*.xml"},
    {0, u"Ruvo コマンドデータベース ver 1.0 破損データ", u"*.ruvo_bin_10", 0x201, kVer10,
     u"*.ruvo_bin_10"},
    {0, kKws, u"*.kws", 0x201, kVer10, u"*.ruvo_bin_10"},
    {0x201, kVer10, u"*.ruvo_bin_10", 0, kKws, u"*.kws"},
    {0, kXml, u"*.xml", 0x201, kVer10, u"*.ruvo_bin_10"},
};

const std::string kEmptyDatabase = std::string("\1", 1) + std::string(19, '\0');

}  // namespace

TEST(InterfaceTable, SevenRecordsExactly) {
  ASSERT_EQ(lintel().getInterfaceCount(), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    FilterInfo info{};
    lintel().getFilterInfo(i, &info);
    const ExpectedInfo& e = kExpected[i];
    EXPECT_EQ(info.sourceVersion, e.sourceVersion);
    EXPECT_EQ(std::u16string(info.sourceName), e.sourceName);
    EXPECT_EQ(std::u16string(info.sourcePatterns), e.sourcePatterns);
    EXPECT_EQ(info.destinationVersion, e.destinationVersion);
    EXPECT_EQ(std::u16string(info.destinationName), e.destinationName);
    EXPECT_EQ(std::u16string(info.destinationPatterns), e.destinationPatterns);
  }
}

TEST(InterfaceTable, IndexOutsideTheTable) {
  for (const int index : {-1, 7, 100, -2147483647 - 1}) {
    SCOPED_TRACE(index);
    FilterInfo info;
    std::memset(&info, 0xAB, sizeof info);
    FilterInfo before;
    std::memcpy(&before, &info, sizeof info);
    lintel().getFilterInfo(index, &info);
    EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0) << "the record must stay untouched";

    const auto result = convert(index, kEmptyDatabase);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.writeCalls, 0u);
  }
  EXPECT_FALSE(lintel().convert(0, nullptr));
}

TEST(InterfaceTable, EmptySource) {
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const auto result = convert(i, "");
    if (i == 4) {
      EXPECT_TRUE(result.ok);
      EXPECT_EQ(result.output, kEmptyDatabase);
    } else {
      EXPECT_FALSE(result.ok);
    }
  }
}

// One valid source per interface; the first byte of output may come only
// after the reader has taken the whole source.
TEST(InterfaceTable, NothingIsWrittenBeforeTheSourceIsRead) {
  FilterDatabase db;
  db.commands = {{u"a", u"C:/a.exe", u"-x", u"first"}, {u"b", u"C:/b.exe", u"", u""}};
  db.history = {{u"a", 0, 1000}, {u"b", 1, 2000}};
  const std::string binary = filter_test::binaryOf(db);
  const std::string xml = convert(2, binary).output;
  const std::string cmdDb = convert(1, binary).output;
  const std::string kws = convert(5, binary).output;
  const std::string sources[7] = {cmdDb, binary, binary, binary, kws, binary, xml};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const auto result = convert(i, sources[i]);
    ASSERT_TRUE(result.ok);
    EXPECT_GT(result.writeCalls, 0u);
    EXPECT_EQ(result.deliveredAtFirstWrite, sources[i].size());
  }
}

namespace {

struct Thrower {
  int calls = 0;
};

// A caller's callback that fails by throwing: whatever the filter does with
// it, the exception must not come out of Convert.
std::uint32_t LINTEL_CDECL throwingRead(void* context, void*, std::uint32_t) {
  ++static_cast<Thrower*>(context)->calls;
  throw std::runtime_error("read failed");
}
void LINTEL_CDECL ignoringWrite(void*, const void*, std::uint32_t) {}

}  // namespace

// Where every module carries its own unwinder on frame tables (static libgcc
// on 32-bit Windows), a caller's exception cannot unwind through the library
// at all; the case is tested where it can.
TEST(InterfaceTable, NoExceptionLeavesConvert) {
  if (!LINTEL_FOREIGN_UNWIND)
    GTEST_SKIP() << "exceptions cannot unwind from the caller through the library here";
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    Thrower thrower;
    const ConvertArgs args{&thrower, throwingRead, ignoringWrite};
    bool result = true;
    EXPECT_NO_THROW(result = lintel().convert(i, &args));
    EXPECT_FALSE(result);
    EXPECT_EQ(thrower.calls, 1);
  }
}

// Beside the three exports, the one that says why the last conversion
// failed: the reader's detail, nothing after a success.
TEST(InterfaceTable, TheLastConversionsMessage) {
  ASSERT_NE(nullptr, lintel().getLastConvertMessage);
  const auto message = [] {
    ConvertMessage m{-1, nullptr};
    lintel().getLastConvertMessage(&m);
    return std::make_pair(m.failure, std::u16string(m.detail != nullptr ? m.detail : u"(null)"));
  };
  FilterDatabase db;
  db.commands = {{u"a", u"C:/a.exe", u"-x", u"first"}};
  const std::string binary = filter_test::binaryOf(db);
  EXPECT_FALSE(convert(3, binary.substr(0, binary.size() / 2)).ok);
  EXPECT_EQ(std::make_pair(std::int32_t{kConvertBadData},
                           std::u16string(u"ストリームが終端に達しました。")),
            message());
  EXPECT_TRUE(convert(3, binary).ok);
  EXPECT_EQ(std::make_pair(std::int32_t{kConvertSucceeded}, std::u16string()), message());
}

namespace {

const FilterInfo kAnyInfo{0x100, u"A", u"*.a", 0x201, u"B", u"*.b"};
const FilterInfo* anyInfo(std::int32_t index) { return index == 0 ? &kAnyInfo : nullptr; }
std::u16string longDetail() {
  // A pair of surrogates across the place where the text is cut.
  return std::u16string(254, u'x') + u"\U0001F600" + std::u16string(50, u'y');
}

}  // namespace

// The exports over any table: memory that runs out is told apart from bad
// data, and a detail too long to keep is cut between two characters.
TEST(InterfaceTable, MemoryExhaustionIsNoBadDataAndLongDetailsAreCut) {
  const FilterTable exhausting{anyInfo, [](std::int32_t, tansy::InputStream&,
                                           tansy::OutputStream&) { throw std::bad_alloc(); }};
  const FilterTable verbose{anyInfo, [](std::int32_t, tansy::InputStream&, tansy::OutputStream&) {
                              throw tansy::Exception(tansy::ErrorKind::BadFormat, longDetail());
                            }};
  const ConvertArgs args{nullptr, [](void*, void*, std::uint32_t) -> std::uint32_t { return 0; },
                         [](void*, const void*, std::uint32_t) {}};
  ConvertMessage m{-1, nullptr};
  EXPECT_FALSE(exportConvert(exhausting, 0, &args));
  exportLastConvertMessage(&m);
  EXPECT_EQ(kConvertOutOfMemory, m.failure);
  EXPECT_EQ(std::u16string(), m.detail);

  EXPECT_FALSE(exportConvert(verbose, 0, &args));
  exportLastConvertMessage(&m);
  EXPECT_EQ(kConvertBadData, m.failure);
  EXPECT_EQ(longDetail().substr(0, 254), m.detail);
}

// The Windows library sets the C runtime's locale when it is attached, as
// every program of the system does at start; the native one leaves the host's
// locale alone (its code page conversion does not depend on it).
TEST(InterfaceTable, AttachingSetsTheJapaneseLocale) {
  if (!LINTEL_SETS_LOCALE) GTEST_SKIP() << "only the Windows library sets the locale";
  lintel();
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  EXPECT_NE(locale.find("932"), std::string::npos) << locale;
}
