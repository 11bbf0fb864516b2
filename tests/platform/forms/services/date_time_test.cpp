#include "platform/forms/services/date_time.h"

#include <gtest/gtest.h>

#include "printers.h"

namespace {

using forms::DateTime;

TEST(DateTime, KnownDaysAndWeekdays) {
  struct Row {
    int year, month, day;
    std::int64_t days;
    int weekday;
  };
  const Row rows[] = {
      {1970, 1, 1, 0, 4},        {1969, 12, 31, -1, 3},     {1995, 6, 12, 9293, 1},
      {2000, 3, 1, 11017, 3},    {1600, 1, 1, -135140, 6},  {2400, 2, 29, 157113, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.year << "/" << r.month << "/" << r.day);
    EXPECT_EQ(forms::daysFromCivil(r.year, r.month, r.day), r.days);
    EXPECT_EQ(forms::civilFromDays(r.days), (DateTime{r.year, r.month, r.day, 0, 0, 0}));
    EXPECT_EQ(forms::weekday({r.year, r.month, r.day, 23, 59, 59}), r.weekday);
  }
}

// Every day of three centuries follows its predecessor by the plain rules
// of the calendar, and day numbers count up by one.
TEST(DateTime, DaysFollowOneAnotherAcrossCenturies) {
  DateTime expected{1899, 12, 31, 0, 0, 0};
  int expectedWeekday = 0;  // 1899-12-31 was a Sunday
  for (std::int64_t d = forms::daysFromCivil(1899, 12, 31); d <= forms::daysFromCivil(2200, 1, 1); ++d) {
    const DateTime t = forms::civilFromDays(d);
    ASSERT_EQ(t, expected) << "day " << d;
    ASSERT_EQ(forms::daysFromCivil(t.year, t.month, t.day), d);
    ASSERT_EQ(forms::weekday(t), expectedWeekday) << forms::toText(t);
    expectedWeekday = (expectedWeekday + 1) % 7;
    if (++expected.day > forms::daysInMonth(expected.year, expected.month)) {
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
  const Row rows[] = {
      {{2000, 2, 29, 0, 0, 0}, true},    {{1900, 2, 29, 0, 0, 0}, false},  {{2024, 2, 29, 0, 0, 0}, true},
      {{2023, 2, 29, 0, 0, 0}, false},   {{1995, 4, 31, 0, 0, 0}, false},  {{1995, 12, 31, 23, 59, 59}, true},
      {{1995, 13, 1, 0, 0, 0}, false},   {{1995, 0, 1, 0, 0, 0}, false},   {{1995, 1, 0, 0, 0, 0}, false},
      {{1995, 1, 1, 24, 0, 0}, false},   {{1995, 1, 1, 0, 60, 0}, false},  {{1995, 1, 1, 0, 0, 60}, false},
      {{1995, 1, 1, -1, 0, 0}, false},   {{0, 0, 0, 0, 0, 0}, false},
  };
  for (const Row& r : rows) EXPECT_EQ(forms::isValid(r.t), r.valid) << forms::toText(r.t);
}

TEST(DateTime, AddingSecondsCarriesIntoDaysMonthsAndYears) {
  struct Row {
    DateTime from;
    std::int64_t seconds;
    DateTime to;
  };
  const Row rows[] = {
      {{1995, 6, 12, 20, 0, 0}, 9 * 3600, {1995, 6, 13, 5, 0, 0}},
      {{1999, 12, 31, 23, 59, 59}, 1, {2000, 1, 1, 0, 0, 0}},
      {{2000, 2, 28, 15, 0, 0}, 9 * 3600, {2000, 2, 29, 0, 0, 0}},
      {{2001, 2, 28, 15, 0, 0}, 9 * 3600, {2001, 3, 1, 0, 0, 0}},
      {{1970, 1, 1, 0, 0, 0}, -1, {1969, 12, 31, 23, 59, 59}},
      {{2000, 3, 1, 0, 0, 0}, -86400, {2000, 2, 29, 0, 0, 0}},
  };
  for (const Row& r : rows) EXPECT_EQ(forms::addSeconds(r.from, r.seconds), r.to) << forms::toText(r.from);
}

TEST(DateTime, Text) { EXPECT_EQ(forms::toText({1995, 6, 2, 3, 4, 5}), "1995/06/02 03:04:05"); }

}  // namespace
