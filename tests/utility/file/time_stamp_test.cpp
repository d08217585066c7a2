#include "utility/file/time_stamp.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/temp_dir.h"

namespace tansy {
namespace {

using test_support::toUtf8;

DateTime dateTime(int year, int month, int day, int hour, int minute, int second) {
  DateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

void expectSame(const DateTime& actual, const DateTime& expected) {
  EXPECT_EQ(dateTimeText(actual), dateTimeText(expected));
}

TEST(TimeStampTest, UtcConversionsAgreeBothWays) {
  const struct {
    TimeStamp stamp;
    DateTime time;
  } cases[] = {
      {0, dateTime(1970, 1, 1, 0, 0, 0)},           {1041379200, dateTime(2003, 1, 1, 0, 0, 0)},
      {951825600, dateTime(2000, 2, 29, 12, 0, 0)}, {2147483648u, dateTime(2038, 1, 19, 3, 14, 8)},
      {4102444800u, dateTime(2100, 1, 1, 0, 0, 0)}, {4294967295u, dateTime(2106, 2, 7, 6, 28, 15)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(timeStampFromUtc(c.time), c.stamp) << toUtf8(dateTimeText(c.time));
    expectSame(toDateTime(c.stamp), c.time);
  }
}

TEST(TimeStampTest, TimesOutsideTheStampRangeClampToItsEnds) {
  EXPECT_EQ(timeStampFromUtc(dateTime(1969, 12, 31, 23, 59, 59)), 0u);
  EXPECT_EQ(timeStampFromUtc(dateTime(1601, 1, 1, 0, 0, 0)), 0u);
  EXPECT_EQ(timeStampFromUtc(dateTime(2106, 2, 7, 6, 28, 16)), 4294967295u);
  EXPECT_EQ(timeStampFromUtc(dateTime(9999, 12, 31, 0, 0, 0)), 4294967295u);
  EXPECT_EQ(timeStampFromLocal(dateTime(1900, 6, 1, 0, 0, 0)), 0u);
}

TEST(TimeStampTest, FieldsOutOfRangeCarryOn) {
  EXPECT_EQ(timeStampFromUtc(dateTime(2003, 13, 1, 0, 0, 0)),
            timeStampFromUtc(dateTime(2004, 1, 1, 0, 0, 0)));
  EXPECT_EQ(timeStampFromUtc(dateTime(2003, 0, 1, 0, 0, 0)),
            timeStampFromUtc(dateTime(2002, 12, 1, 0, 0, 0)));
  EXPECT_EQ(timeStampFromUtc(dateTime(2003, 1, 32, 24, 0, 0)),
            timeStampFromUtc(dateTime(2003, 2, 2, 0, 0, 0)));
}

TEST(TimeStampTest, LocalTimeDiffersFromUtcByTheZoneOffsetOnly) {
  const DateTime time = dateTime(2003, 1, 15, 12, 0, 0);
  const std::int64_t offset = static_cast<std::int64_t>(timeStampFromLocal(time)) -
                              static_cast<std::int64_t>(timeStampFromUtc(time));
  EXPECT_LE(offset < 0 ? -offset : offset, 14 * 3600);
  EXPECT_EQ(offset % 900, 0);
}

TEST(TimeStampTest, FileTimesCountFrom1601) {
  const std::uint64_t epoch = 116444736000000000ull;
  EXPECT_EQ(timeStampFromFileTime(epoch), 0u);
  EXPECT_EQ(timeStampFromFileTime(epoch + 1041379200ull * 10000000ull + 9999999ull), 1041379200u);
  EXPECT_EQ(timeStampFromFileTime(epoch - 1), 0u);
  EXPECT_EQ(timeStampFromFileTime(epoch + 4294967296ull * 10000000ull), 4294967295u);
  EXPECT_EQ(timeStampFromUnixSeconds(-1), 0u);
  EXPECT_EQ(timeStampFromUnixSeconds(4294967296ll), 4294967295u);
}

TEST(TimeStampTest, CurrentStampIsAfterThisCodeWasWritten) {
  EXPECT_GT(currentTimeStamp(), timeStampFromUtc(dateTime(2024, 1, 1, 0, 0, 0)));
}

TEST(DateTimeTextTest, PadsEveryField) {
  EXPECT_EQ(dateTimeText(dateTime(2003, 7, 5, 9, 3, 0)), u"2003/07/05 09:03:00");
  EXPECT_EQ(dateTimeText(dateTime(5, 12, 31, 23, 59, 59)), u"0005/12/31 23:59:59");
  EXPECT_EQ(dateTimeText(dateTime(12345, 1, 1, 0, 0, 0)), u"12345/01/01 00:00:00");
  EXPECT_EQ(dateTimeText(dateTime(2003, -1, 1, 0, 0, 0)), u"2003/-1/01 00:00:00");
}

TEST(DateTimeTextTest, ParsesWhatItWrites) {
  DateTime time;
  ASSERT_TRUE(parseDateTime(u"2003/07/05 09:03:00", time));
  expectSame(time, dateTime(2003, 7, 5, 9, 3, 0));
  // Each field is a C-runtime decimal: white space and a sign before it.
  ASSERT_TRUE(parseDateTime(u" 2003/ +7/-5  9: 3:0", time));
  expectSame(time, dateTime(2003, 7, -5, 9, 3, 0));
  // The written form and texts close to it read as the general rule reads
  // them: more digits in a field, text after the seconds.
  const struct {
    const char16_t* text;
    DateTime expected;
  } near[] = {
      {u"2003/07/05 09:03:007", dateTime(2003, 7, 5, 9, 3, 7)},
      {u"2003/07/05 09:03:00 extra", dateTime(2003, 7, 5, 9, 3, 0)},
      {u"20003/07/05 09:03:00", dateTime(20003, 7, 5, 9, 3, 0)},
      {u"2003/7/05 09:03:00", dateTime(2003, 7, 5, 9, 3, 0)},
      {u"9999/99/99 99:99:99", dateTime(9999, 99, 99, 99, 99, 99)},
  };
  for (const auto& c : near) {
    DateTime parsed;
    ASSERT_TRUE(parseDateTime(c.text, parsed)) << toUtf8(c.text);
    expectSame(parsed, c.expected);
  }
}

TEST(DateTimeTextTest, StopsAtTheFirstWrongSeparatorKeepingWhatWasRead) {
  const struct {
    const char16_t* text;
    DateTime expected;
  } cases[] = {
      {u"2003-07-05 09:03:00", dateTime(2003, 99, 99, 99, 99, 99)},
      {u"2003/07/05T09:03:00", dateTime(2003, 7, 5, 99, 99, 99)},
      {u"2003/07/05 09:03", dateTime(2003, 7, 5, 9, 3, 99)},
      {u"", dateTime(0, 99, 99, 99, 99, 99)},
      {u"x/07", dateTime(0, 99, 99, 99, 99, 99)},
  };
  for (const auto& c : cases) {
    DateTime time = dateTime(99, 99, 99, 99, 99, 99);
    EXPECT_FALSE(parseDateTime(c.text, time)) << toUtf8(c.text);
    expectSame(time, c.expected);
  }
}

}  // namespace
}  // namespace tansy
