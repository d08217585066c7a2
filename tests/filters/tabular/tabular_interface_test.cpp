// Tabular as the keyword manager sees it: the count, the four records, the
// ver 1.0 type described as Lintel describes it, indices outside the table,
// missing arguments, empty sources and the order of reading and writing.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <stdexcept>
#include <string>

#include "tests/filters/tabular/tabular_test_support.h"

using tabular_test::convert;
using tabular_test::tabular;

namespace {

struct ExpectedInfo {
  std::uint32_t sourceVersion;
  std::u16string sourceName, sourcePatterns;
  std::uint32_t destinationVersion;
  std::u16string destinationName, destinationPatterns;
};

const std::u16string kVer10 = u"Ruvo コマンドデータベース ver 1.0";
const std::u16string kCsv = u"CSVファイル (UTF-8, 履歴なし)";
const std::u16string kTsv = u"TSVファイル (UTF-8, 履歴なし)";

const ExpectedInfo kExpected[4] = {
    {0x201, kVer10, u"*.ruvo_bin_10", 0, kCsv, u"*.csv"},
    {0, kCsv, u"*.csv", 0x201, kVer10, u"*.ruvo_bin_10"},
    {0x201, kVer10, u"*.ruvo_bin_10", 0, kTsv, u"*.tsv"},
    {0, kTsv, u"*.tsv", 0x201, kVer10, u"*.ruvo_bin_10"},
};

const std::string kEmptyDatabase = std::string("\1", 1) + std::string(19, '\0');

FilterInfo infoOf(FilterLibrary& library, int index) {
  FilterInfo info{};
  library.getFilterInfo(index, &info);
  return info;
}

}  // namespace

TEST(TabularInterfaces, FourRecordsExactly) {
  ASSERT_EQ(tabular().getInterfaceCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const FilterInfo info = infoOf(tabular(), i);
    const ExpectedInfo& e = kExpected[i];
    EXPECT_EQ(info.sourceVersion, e.sourceVersion);
    EXPECT_EQ(std::u16string(info.sourceName), e.sourceName);
    EXPECT_EQ(std::u16string(info.sourcePatterns), e.sourcePatterns);
    EXPECT_EQ(info.destinationVersion, e.destinationVersion);
    EXPECT_EQ(std::u16string(info.destinationName), e.destinationName);
    EXPECT_EQ(std::u16string(info.destinationPatterns), e.destinationPatterns);
  }
}

// The keyword manager keeps the first description of a type it meets, from
// whichever library the folder lists first, and a chain through ver 1.0 must
// meet whichever it kept: Tabular's ver 1.0 is Lintel's, code unit for code
// unit.
TEST(TabularInterfaces, Ver10IsDescribedAsLintelDescribesIt) {
  const FilterInfo lintel = infoOf(filter_test::lintel(), 1);  // ver 1.0 to ver 0.1
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const FilterInfo info = infoOf(tabular(), i);
    const bool fromVer10 = info.sourceVersion != 0;
    const std::uint32_t version = fromVer10 ? info.sourceVersion : info.destinationVersion;
    const char16_t* name = fromVer10 ? info.sourceName : info.destinationName;
    const char16_t* patterns = fromVer10 ? info.sourcePatterns : info.destinationPatterns;
    EXPECT_EQ(version, lintel.sourceVersion);
    EXPECT_EQ(std::u16string(name), std::u16string(lintel.sourceName));
    EXPECT_EQ(std::u16string(patterns), std::u16string(lintel.sourcePatterns));
  }
}

TEST(TabularInterfaces, IndexOutsideTheTable) {
  for (const int index : {-1, 4, 7, 100, -2147483647 - 1}) {
    SCOPED_TRACE(index);
    FilterInfo info;
    std::memset(&info, 0xAB, sizeof info);
    FilterInfo before;
    std::memcpy(&before, &info, sizeof info);
    tabular().getFilterInfo(index, &info);
    EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0) << "the record must stay untouched";

    const auto result = convert(index, kEmptyDatabase);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.writeCalls, 0u);
  }
}

namespace {

std::uint32_t LINTEL_CDECL readNothing(void*, void*, std::uint32_t) { return 0; }
void LINTEL_CDECL ignoringWrite(void*, const void*, std::uint32_t) {}

}  // namespace

TEST(TabularInterfaces, MissingArguments) {
  tabular().getFilterInfo(0, nullptr);  // must not crash
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(tabular().convert(i, nullptr));
    const ConvertArgs noRead{nullptr, nullptr, ignoringWrite};
    EXPECT_FALSE(tabular().convert(i, &noRead));
    const ConvertArgs noWrite{nullptr, readNothing, nullptr};
    EXPECT_FALSE(tabular().convert(i, &noWrite));
  }
}

// An empty source is no table (the header row is missing) and no ver 1.0
// file: every interface fails and writes nothing.
TEST(TabularInterfaces, EmptySource) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto result = convert(i, "");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.writeCalls, 0u);
  }
}

TEST(TabularInterfaces, NothingIsWrittenBeforeTheSourceIsRead) {
  FilterDatabase db;
  db.commands = {{u"a", u"C:/a.exe", u"-x", u"first"}, {u"b", u"C:/b.exe", u"", u""}};
  db.history = {{u"a", 0, 1000}};
  const std::string binary = filter_test::binaryOf(db);
  const std::string sources[4] = {binary, convert(0, binary).output, binary,
                                  convert(2, binary).output};
  for (int i = 0; i < 4; ++i) {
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

std::uint32_t LINTEL_CDECL throwingRead(void* context, void*, std::uint32_t) {
  ++static_cast<Thrower*>(context)->calls;
  throw std::runtime_error("read failed");
}

}  // namespace

// As for Lintel: tested where a caller's exception can unwind through the
// library at all.
TEST(TabularInterfaces, NoExceptionLeavesConvert) {
  if (!LINTEL_FOREIGN_UNWIND) {
    GTEST_SKIP() << "exceptions cannot unwind from the caller through the library here";
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Thrower thrower;
    const ConvertArgs args{&thrower, throwingRead, ignoringWrite};
    bool result = true;
    EXPECT_NO_THROW(result = tabular().convert(i, &args));
    EXPECT_FALSE(result);
    EXPECT_EQ(thrower.calls, 1);
  }
}

// Beside the three exports, the one that says why the last conversion
// failed: the reader's detail with the line of a bad row, nothing after a
// success.
TEST(TabularInterfaces, TheLastConversionsMessage) {
  ASSERT_NE(nullptr, tabular().getLastConvertMessage);
  const auto message = [] {
    ConvertMessage m{-1, nullptr};
    tabular().getLastConvertMessage(&m);
    return std::make_pair(m.failure, std::u16string(m.detail != nullptr ? m.detail : u"(null)"));
  };
  const std::string header = "keyword,path,args,comment\r\n";
  EXPECT_FALSE(convert(tabular_test::kFromCsv, header + "a,b,c,d\r\na,b,c\r\n").ok);
  EXPECT_EQ(std::make_pair(std::int32_t{kConvertBadData},
                           std::u16string(u"3行目: 列の数が4つではありません。")),
            message());
  EXPECT_TRUE(convert(tabular_test::kFromCsv, header + "a,b,c,d\r\n").ok);
  EXPECT_EQ(std::make_pair(std::int32_t{kConvertSucceeded}, std::u16string()), message());
  // A refusal without a detail, as for an index outside the table.
  EXPECT_FALSE(convert(4, header).ok);
  EXPECT_EQ(std::make_pair(std::int32_t{kConvertBadData}, std::u16string()), message());
}
