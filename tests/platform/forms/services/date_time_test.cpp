/*
 * Tests the calendar arithmetic behind DateTime: conversion to and from seconds since 1970,
 * weekdays, validity, adding seconds and the text form. Fixed rows pin known days, and a walk over
 * three centuries compares each day with rules written out separately. None of it involves a time
 * zone.
 */
#include "platform/base/date_time.h"

#include <gtest/gtest.h>

#include "printers.h"

namespace {

using forms::DateTime;
using std::chrono::seconds;

// Rounds down, not towards zero, which matters before 1970: 1969-12-31 23:59:59 is second -1 and
// must be day -1, not day 0.
std::int64_t DayNumber(const DateTime& t) {
  return std::chrono::floor<std::chrono::days>(forms::ToSysSeconds(t)).time_since_epoch().count();
}

TEST(DateTime, KnownDaysAndWeekdays) {
  struct Row {
    int year, month, day;
    std::int64_t days;
    int weekday;
  };
  // The last two columns are days since 1970-01-01 and the weekday counted from Sunday as 0, so
  // 1970-01-01, a Thursday, has 0 and 4.
  const Row rows[] = {
      {1970, 1, 1, 0, 4},        {1969, 12, 31, -1, 3},     {1995, 6, 12, 9293, 1},
      {2000, 3, 1, 11017, 3},    {1600, 1, 1, -135140, 6},  {2400, 2, 29, 157113, 2},
      {2095, 6, 12, 45818, 0},   {2000, 1, 1, 10957, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.year << "/" << r.month << "/" << r.day);
    // The last second of the day is used so that a wrong rounding would spill into the next day.
    EXPECT_EQ(DayNumber({r.year, r.month, r.day, 23, 59, 59}), r.days);
    EXPECT_EQ(forms::FromSysSeconds(std::chrono::sys_days{std::chrono::days{r.days}}),
              (DateTime{r.year, r.month, r.day, 0, 0, 0}));
    EXPECT_EQ(forms::Weekday({r.year, r.month, r.day, 23, 59, 59}), r.weekday);
  }
}

// Every day of three centuries follows its predecessor by the plain rules of
// the calendar (written out here, independent of <chrono>).
TEST(DateTime, DaysFollowOneAnotherAcrossCenturies) {
  const auto daysInMonth = [](int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
  };
  // The expected date is carried forward by hand and never taken from the code under test, so an
  // error there cannot hide itself.
  DateTime expected{1899, 12, 31, 0, 0, 0};
  int expectedWeekday = 0;  // 1899-12-31 was a Sunday
  for (std::int64_t d = DayNumber({1899, 12, 31, 0, 0, 0}); d <= DayNumber({2200, 1, 1, 0, 0, 0}); ++d) {
    const DateTime t = forms::FromSysSeconds(std::chrono::sys_days{std::chrono::days{d}});
    // An ASSERT stops at the first wrong day; otherwise one slip could repeat for each day after
    // it.
    ASSERT_EQ(t, expected) << "day " << d;
    ASSERT_TRUE(forms::IsValid(t)) << forms::ToText(t);
    ASSERT_EQ(forms::Weekday(t), expectedWeekday) << forms::ToText(t);
    expectedWeekday = (expectedWeekday + 1) % 7;
    // The day runs over into the month and the month into the year, as from 1999-12-31 to
    // 2000-01-01.
    if (++expected.day > daysInMonth(expected.year, expected.month)) {
      expected.day = 1;
      if (++expected.month > 12) {
        expected.month = 1;
        ++expected.year;
      }
    }
  }
}

TEST(DateTime, Validity) {
  struct Row {
    DateTime t;
    bool valid;
  };
  // Century years are leap years only when divisible by 400, so 2000 has a 29 February while 1900
  // and 2100 have none. Years run from 1 to 9999, and second 60 is refused.
  const Row rows[] = {
      {{2000, 2, 29, 0, 0, 0}, true},    {{1900, 2, 29, 0, 0, 0}, false},  {{2024, 2, 29, 0, 0, 0}, true},
      {{2023, 2, 29, 0, 0, 0}, false},   {{2100, 2, 29, 0, 0, 0}, false},  {{1995, 4, 31, 0, 0, 0}, false},
      {{1995, 12, 31, 23, 59, 59}, true}, {{1995, 13, 1, 0, 0, 0}, false}, {{1995, 0, 1, 0, 0, 0}, false},
      {{1995, 1, 0, 0, 0, 0}, false},    {{1995, 1, 32, 0, 0, 0}, false},  {{1995, 1, 1, 24, 0, 0}, false},
      {{1995, 1, 1, 0, 60, 0}, false},   {{1995, 1, 1, 0, 0, 60}, false},  {{1995, 1, 1, -1, 0, 0}, false},
      {{0, 1, 1, 0, 0, 0}, false},       {{1, 1, 1, 0, 0, 0}, true},       {{9999, 12, 31, 23, 59, 59}, true},
      {{10000, 1, 1, 0, 0, 0}, false},   {{0, 0, 0, 0, 0, 0}, false},
  };
  for (const Row& r : rows) EXPECT_EQ(forms::IsValid(r.t), r.valid) << forms::ToText(r.t);
  // The sum is 05:00 on 1 January 10000: the addition itself goes through, and it is IsValid that
  // reports the year as out of range.
  EXPECT_FALSE(forms::IsValid(forms::AddSeconds({9999, 12, 31, 20, 0, 0}, std::chrono::hours{9})));
}

TEST(DateTime, AddingSecondsCarriesIntoDaysMonthsAndYears) {
  struct Row {
    DateTime from;
    seconds amount;
    DateTime to;
  };
  constexpr seconds kNine = std::chrono::hours{9};
  // The same nine hours from 15:00 on 28 February end on the 29th in 2000 but on 1 March in 2001.
  // The negative amounts borrow in the other direction.
  const Row rows[] = {
      {{1995, 6, 12, 20, 0, 0}, kNine, {1995, 6, 13, 5, 0, 0}},
      {{1995, 6, 30, 16, 30, 15}, kNine, {1995, 7, 1, 1, 30, 15}},
      {{1999, 12, 31, 15, 0, 0}, kNine, {2000, 1, 1, 0, 0, 0}},
      {{1999, 12, 31, 23, 59, 59}, seconds{1}, {2000, 1, 1, 0, 0, 0}},
      {{2000, 2, 28, 15, 0, 0}, kNine, {2000, 2, 29, 0, 0, 0}},
      {{2001, 2, 28, 15, 0, 0}, kNine, {2001, 3, 1, 0, 0, 0}},
      {{2100, 2, 28, 20, 0, 0}, kNine, {2100, 3, 1, 5, 0, 0}},
      {{1996, 2, 28, 23, 59, 59}, kNine, {1996, 2, 29, 8, 59, 59}},
      {{1970, 1, 1, 0, 0, 0}, seconds{-1}, {1969, 12, 31, 23, 59, 59}},
      {{2000, 3, 1, 0, 0, 0}, seconds{-86400}, {2000, 2, 29, 0, 0, 0}},
  };
  for (const Row& r : rows) EXPECT_EQ(forms::AddSeconds(r.from, r.amount), r.to) << forms::ToText(r.from);
}

TEST(DateTime, SysSecondsAreUtcSecondsSince1970) {
  // Day 9293 times 86400 is 802,915,200, and 03:04:05 adds 11,045.
  EXPECT_EQ(forms::ToSysSeconds({1995, 6, 12, 3, 4, 5}).time_since_epoch().count(), 802926245);
  EXPECT_EQ(forms::FromSysSeconds(std::chrono::sys_seconds{seconds{-1}}), (DateTime{1969, 12, 31, 23, 59, 59}));
}

TEST(DateTime, Text) { EXPECT_EQ(forms::ToText({1995, 6, 2, 3, 4, 5}), "1995/06/02 03:04:05"); }

}  // namespace
