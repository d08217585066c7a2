#include "utility/exception.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <stdexcept>

#include "utility/last_error.h"

namespace tansy {
namespace {

TEST(ExceptionTest, EmptyDetailEndsInCouldNotComplete) {
  const struct {
    ErrorKind kind;
    const char16_t* message;
  } cases[] = {
      {ErrorKind::FileNotFound, u"ファイルが存在しなかったため、作業が完了できませんでした。"},
      {ErrorKind::BadFormat,
       u"不正なフォーマットのデータが存在したため、作業が完了できませんでした。"},
      {ErrorKind::BadUsage, u"作業が完了できませんでした。"},
      {ErrorKind::WinApi, u"作業が完了できませんでした。"},
      {ErrorKind::Other, u"作業が完了できませんでした。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Exception(c.kind, u"").message(), c.message) << static_cast<int>(c.kind);
  }
}

TEST(ExceptionTest, DetailAloneForKindOther) {
  Exception e(u"ストリームが終端に達しました。");
  EXPECT_EQ(e.kind(), ErrorKind::Other);
  EXPECT_EQ(e.message(), u"ストリームが終端に達しました。");
}

TEST(WinApiErrorTest, ComposesCodeClause) {
  EXPECT_EQ(WinApiError(u"", 5).message(),
            u"WindowsAPIエラー(5)が発生したため、作業が完了できませんでした。");
  EXPECT_EQ(WinApiError(u"ファイルのコピーに失敗しました。", 5).message(),
            u"ファイルのコピーに失敗しました。WindowsAPIエラー(5)が発生したため、");
  EXPECT_EQ(WinApiError(u"", 4294967295u).message(),
            u"WindowsAPIエラー(4294967295)が発生したため、作業が完了できませんでした。");
  EXPECT_EQ(WinApiError(u"", 0).reason(), u"WindowsAPIエラー(0)が発生したため、");
}

TEST(WinApiErrorTest, NotFoundCodesNameAMissingFile) {
  for (std::uint32_t code : {2u, 3u, 123u}) {
    WinApiError e(u"", code);
    EXPECT_EQ(e.kind(), ErrorKind::FileNotFound);
    EXPECT_EQ(e.errorCode(), code);
    EXPECT_EQ(e.message(), u"ファイルが存在しなかったため、作業が完了できませんでした。");
  }
}

TEST(WinApiErrorTest, ReadsTheLastErrorAtConstruction) {
  setLastError(32);
  WinApiError e(u"x");
  setLastError(0);
  EXPECT_EQ(e.errorCode(), 32u);
  EXPECT_EQ(e.message(), u"xWindowsAPIエラー(32)が発生したため、");
}

TEST(WinApiErrorTest, CaughtAsException) {
  try {
    throw WinApiError(u"d", 5);
  } catch (const Exception& e) {
    EXPECT_EQ(e.reason(), u"WindowsAPIエラー(5)が発生したため、");
  }
}

TEST(AutoArrayBoxTest, CountBeyondMemoryIsBadAllocation) {
  try {
    AutoArrayBox box(std::numeric_limits<std::size_t>::max() / 2);
    FAIL() << "no exception";
  } catch (const std::bad_alloc& e) {
    EXPECT_STREQ(e.what(), "bad allocation");
  }
}

TEST(AutoArrayBoxTest, AtChecksTheIndex) {
  AutoArrayBox box(3);
  *box.at(2) = 7;
  EXPECT_EQ(*box.at(2), 7u);
  EXPECT_EQ(*box.at(0), 0u);
  try {
    box.at(3);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "AutoArrayBox::at");
  }
}

}  // namespace
}  // namespace tansy
