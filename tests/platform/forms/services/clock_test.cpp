/*
 * Compares SystemClock with the C library's own reading of local time and checks that its pauses
 * really sleep. TestClock is checked as a clock that moves only when told, including over midnight
 * and the end of a month. Date-times are turned into second counts so that they can be ordered.
 */
#include "platform/forms/services/system/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/base/date_time.h"
#include "tests/support/test_services.h"
#include "printers.h"

namespace {

using forms::DateTime;

// Local date-times compared as numbers on one calendar.
std::int64_t Serial(const DateTime& t) { return forms::ToSysSeconds(t).time_since_epoch().count(); }

std::int64_t LocalSerialNow() {
  const time_t now = time(nullptr);
  std::tm f{};
  localtime_r(&now, &f);
  return Serial({f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec});
}

TEST(SystemClock, AgreesWithTheLocalTime) {
  forms::SystemClock clock;
  // The two independent readings enclose the clock's own, so the check holds even when a second
  // ticks over in between.
  const std::int64_t before = LocalSerialNow();
  const DateTime now = clock.Now();
  const double sinceMidnight = clock.SecondsSinceMidnight();
  const std::int64_t after = LocalSerialNow();
  ASSERT_TRUE(forms::IsValid(now));
  EXPECT_LE(before, Serial(now));
  EXPECT_LE(Serial(now), after);
  EXPECT_GE(sinceMidnight, 0.0);
  EXPECT_LT(sinceMidnight, 86401.0);
  // Read one after the other, both give the same moment (unless midnight
  // passed in between, which leaves the second reading near 0).
  const double fromNow = now.hour * 3600.0 + now.minute * 60.0 + now.second;
  // A reading of 23:59:59 followed by 0.1 seconds since midnight takes the other branch, where the
  // difference would be far below zero.
  if (sinceMidnight >= fromNow) {
    EXPECT_LT(sinceMidnight - fromNow, 2.0);
  } else {
    EXPECT_LT(sinceMidnight, 2.0);
  }
}

TEST(SystemClock, PauseSleepsAtLeastTheTimeAsked) {
  forms::SystemClock clock;
  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  clock.Pause(0.02);
  clock_gettime(CLOCK_MONOTONIC, &end);
  // The nanosecond part may be negative: from 5.99 to 6.01 it is 1 - 0.98 = 0.02.
  const double elapsed = static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
  EXPECT_GE(elapsed, 0.02);
  clock.Pause(-1);  // returns at once
  clock.Pause(0);
}

TEST(TestClock, PauseAdvancesThroughMidnightAndMonthEnd) {
  forms::TestClock clock;
  // 23:59:58 is second 86398 of the day, and the extra 0.5 is the fraction that Now() does not
  // show.
  clock.Set({1995, 6, 30, 23, 59, 58}, 0.5);
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 86398.5);
  clock.Pause(1.0);
  EXPECT_EQ(clock.Now(), (DateTime{1995, 6, 30, 23, 59, 59}));
  clock.Pause(1.0);
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 0.5);
  EXPECT_EQ(clock.Now(), (DateTime{1995, 7, 1, 0, 0, 0}));
  clock.Advance(-1.0);
  EXPECT_EQ(clock.Now(), (DateTime{1995, 6, 30, 23, 59, 59}));
  // Advance moves the time without counting as a pause.
  EXPECT_EQ(clock.Pauses(), 2);
  EXPECT_DOUBLE_EQ(clock.Paused(), 2.0);
}

}  // namespace
