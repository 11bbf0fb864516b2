#include "platform/forms/services/date_time.h"

#include <gtest/gtest.h>

#include "printers.h"

namespace {

using forms::DateTime;
using std::chrono::seconds;

std::int64_t dayNumber(const DateTime& t) {
  return std::chrono::floor<std::chrono::days>(forms::toSysSeconds(t)).time_since_epoch().count();
}

TEST(DateTime, KnownDaysAndWeekdays) {
  struct Row {
    int year, month, day;
    std::int64_t days;
    int weekday;
  };
  const Row rows[] = {
      {1970, 1, 1, 0, 4},        {1969, 12, 31, -1, 3},     {1995, 6, 12, 9293, 1},
      {2000, 3, 1, 11017, 3},    {1600, 1, 1, -135140, 6},  {2400, 2, 29, 157113, 2},
      {2095, 6, 12, 45818, 0},   {2000, 1, 1, 10957, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.year << "/" << r.month << "/" << r.day);
    EXPECT_EQ(dayNumber({r.year, r.month, r.day, 23, 59, 59}), r.days);
    EXPECT_EQ(forms::fromSysSeconds(std::chrono::sys_days{std::chrono::days{r.days}}),
              (DateTime{r.year, r.month, r.day, 0, 0, 0}));
    EXPECT_EQ(forms::weekday({r.year, r.month, r.day, 23, 59, 59}), r.weekday);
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
  DateTime expected{1899, 12, 31, 0, 0, 0};
  int expectedWeekday = 0;  // 1899-12-31 was a Sunday
  for (std::int64_t d = dayNumber({1899, 12, 31, 0, 0, 0}); d <= dayNumber({2200, 1, 1, 0, 0, 0}); ++d) {
    const DateTime t = forms::fromSysSeconds(std::chrono::sys_days{std::chrono::days{d}});
    ASSERT_EQ(t, expected) << "day " << d;
    ASSERT_TRUE(forms::isValid(t)) << forms::toText(t);
    ASSERT_EQ(forms::weekday(t), expectedWeekday) << forms::toText(t);
    expectedWeekday = (expectedWeekday + 1) % 7;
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
  const Row rows[] = {
      {{2000, 2, 29, 0, 0, 0}, true},    {{1900, 2, 29, 0, 0, 0}, false},  {{2024, 2, 29, 0, 0, 0}, true},
      {{2023, 2, 29, 0, 0, 0}, false},   {{2100, 2, 29, 0, 0, 0}, false},  {{1995, 4, 31, 0, 0, 0}, false},
      {{1995, 12, 31, 23, 59, 59}, true}, {{1995, 13, 1, 0, 0, 0}, false}, {{1995, 0, 1, 0, 0, 0}, false},
      {{1995, 1, 0, 0, 0, 0}, false},    {{1995, 1, 32, 0, 0, 0}, false},  {{1995, 1, 1, 24, 0, 0}, false},
      {{1995, 1, 1, 0, 60, 0}, false},   {{1995, 1, 1, 0, 0, 60}, false},  {{1995, 1, 1, -1, 0, 0}, false},
      {{0, 1, 1, 0, 0, 0}, false},       {{1, 1, 1, 0, 0, 0}, true},       {{9999, 12, 31, 23, 59, 59}, true},
      {{10000, 1, 1, 0, 0, 0}, false},   {{0, 0, 0, 0, 0, 0}, false},
  };
  for (const Row& r : rows) EXPECT_EQ(forms::isValid(r.t), r.valid) << forms::toText(r.t);
  EXPECT_FALSE(forms::isValid(forms::addSeconds({9999, 12, 31, 20, 0, 0}, std::chrono::hours{9})));
}

TEST(DateTime, AddingSecondsCarriesIntoDaysMonthsAndYears) {
  struct Row {
    DateTime from;
    seconds amount;
    DateTime to;
  };
  constexpr seconds kNine = std::chrono::hours{9};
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
  for (const Row& r : rows) EXPECT_EQ(forms::addSeconds(r.from, r.amount), r.to) << forms::toText(r.from);
}

TEST(DateTime, SysSecondsAreUtcSecondsSince1970) {
  EXPECT_EQ(forms::toSysSeconds({1995, 6, 12, 3, 4, 5}).time_since_epoch().count(), 802926245);
  EXPECT_EQ(forms::fromSysSeconds(std::chrono::sys_seconds{seconds{-1}}), (DateTime{1969, 12, 31, 23, 59, 59}));
}

TEST(DateTime, Text) { EXPECT_EQ(forms::toText({1995, 6, 2, 3, 4, 5}), "1995/06/02 03:04:05"); }

}  // namespace
