/*
 * Checks the calendar rules behind the conversion between UTC and Japan time: adding hours,
 * telling valid dates from invalid ones, and finding the weekday. Values are written as year,
 * month, day, hour, minute, second.
 */
#include "monitor/state/date_time.h"

#include <gtest/gtest.h>

namespace monitor {
namespace {

TEST(DateTimeTest, AddHoursCarriesIntoDayMonthAndYear) {
  struct Case {
    DateTime start;
    int hours;
    DateTime expected;
  };
  // 20:00 plus 9 is hour 29, so 5:00 on the next day. 15:00 plus 9 is exactly 24 and must carry as
  // well, giving 0:00 and not 24:00.
  const Case cases[] = {
      {{1995, 6, 12, 20, 0, 0}, 9, {1995, 6, 13, 5, 0, 0}},
      {{1995, 6, 30, 16, 30, 15}, 9, {1995, 7, 1, 1, 30, 15}},
      {{1999, 12, 31, 15, 0, 0}, 9, {2000, 1, 1, 0, 0, 0}},
      {{2000, 2, 28, 20, 0, 0}, 9, {2000, 2, 29, 5, 0, 0}},   // leap year
      {{2100, 2, 28, 20, 0, 0}, 9, {2100, 3, 1, 5, 0, 0}},    // no leap year
      {{1996, 2, 28, 23, 59, 59}, 9, {1996, 2, 29, 8, 59, 59}},
      {{1995, 6, 12, 3, 4, 5}, 9, {1995, 6, 12, 12, 4, 5}},
  };
  for (const Case& c : cases) {
    const DateTime result = AddHours(c.start, c.hours);
    EXPECT_EQ(result, c.expected) << c.start.year << "-" << c.start.month << "-" << c.start.day << " "
                                  << c.start.hour << " -> " << result.year << "-" << result.month << "-"
                                  << result.day << " " << result.hour << ":" << result.minute;
  }
}

TEST(DateTimeTest, ValidityAndWeekday) {
  // 2000 is divisible by 400 and has a 29 February; 2100 is divisible only by 100 and has none.
  EXPECT_TRUE(IsValidDateTime({2000, 2, 29, 23, 59, 59}));
  EXPECT_FALSE(IsValidDateTime({2100, 2, 29, 0, 0, 0}));
  EXPECT_FALSE(IsValidDateTime({1995, 13, 1, 0, 0, 0}));
  EXPECT_FALSE(IsValidDateTime({1995, 0, 1, 0, 0, 0}));
  EXPECT_FALSE(IsValidDateTime({1995, 4, 31, 0, 0, 0}));
  EXPECT_FALSE(IsValidDateTime({1995, 4, 30, 24, 0, 0}));
  EXPECT_FALSE(IsValidDateTime({1995, 4, 30, 23, 60, 0}));
  EXPECT_FALSE(IsValidDateTime({1995, 4, 30, 23, 59, 60}));
  EXPECT_FALSE(IsValidDateTime({0, 1, 1, 0, 0, 0}));
  // The sum falls in the year 10000, and the result has to be recognised as invalid.
  EXPECT_FALSE(IsValidDateTime(AddHours({9999, 12, 31, 20, 0, 0}, 9)));

  EXPECT_EQ(Weekday({1995, 6, 12, 0, 0, 0}), 1);  // Monday
  EXPECT_EQ(Weekday({2000, 1, 1, 0, 0, 0}), 6);   // Saturday
  EXPECT_EQ(Weekday({2095, 6, 12, 0, 0, 0}), 0);  // Sunday
}

}  // namespace
}  // namespace monitor
