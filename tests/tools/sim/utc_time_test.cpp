/*
 * Two tests pin the epoch-to-calendar conversion against gmtime_r over a long sweep of instants,
 * and the text parser against a table of accepted and refused start times.
 */
#include "tools/sim/utc_time.h"

#include <gtest/gtest.h>
#include <time.h>

namespace sim {
namespace {

// The C library's UTC conversion is the independent reference.
TEST(UtcTime, AgreesWithTheCLibraryFrom1901To2100) {
  // The step is 608,400 seconds, seven days and one hour, so successive samples shift the hour
  // while the date walks through months and leap years.
  for (std::int64_t s = -2'000'000'000; s < 4'102'444'800; s += 86'399 * 7 + 3'607) {
    const time_t t = static_cast<time_t>(s);
    tm ref{};
    ASSERT_NE(gmtime_r(&t, &ref), nullptr);
    const UtcTime u = UtcFromEpoch(s);
    // tm counts years from 1900 and months from 0, hence the offsets here and on the month.
    ASSERT_EQ(u.year, ref.tm_year + 1900) << s;
    ASSERT_EQ(u.month, ref.tm_mon + 1) << s;
    ASSERT_EQ(u.day, ref.tm_mday) << s;
    ASSERT_EQ(u.hour, ref.tm_hour) << s;
    ASSERT_EQ(u.minute, ref.tm_min) << s;
    ASSERT_EQ(u.second, ref.tm_sec) << s;
    ASSERT_EQ(forms::Weekday(u), ref.tm_wday) << s;
  }
}

TEST(UtcTime, ParsesStartTimes) {
  struct Row {
    const char* text;
    std::optional<std::int64_t> epoch;
  };
  const Row rows[] = {
      {"1995-06-12T03:04:05Z", 802926245},
      {"1995-06-12 03:04:05", 802926245},
      {"2000-02-29T23:59:59", 951868799},
      {"@0", 0},
      {"@-86400", -86400},
      {"1999-02-29T00:00:00", std::nullopt},  // no such day
      {"1995-06-12T24:00:00", std::nullopt},
      {"1995-13-01T00:00:00", std::nullopt},
      {"1995-06-12", std::nullopt},
      {"@12x", std::nullopt},
      {"@253402300799", 253402300799},  // 9999-12-31T23:59:59
      {"@253402300800", std::nullopt},
      {"", std::nullopt},
  };
  for (const Row& r : rows) {
    // Comparing optionals makes a refused text equal only to nullopt, never to epoch 0.
    EXPECT_EQ(ParseUtcTime(r.text), r.epoch) << r.text;
  }
}

}  // namespace
}  // namespace sim
