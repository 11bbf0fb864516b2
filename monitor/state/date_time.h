#pragma once
// A calendar date and time of day as the monitor handles them: receiver
// times, Japan time, and the local date-time the computer's clock is set to.

namespace monitor {

struct DateTime {
  int year = 0;
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A real Gregorian date with a time of day (no leap second), years 1..9999.
bool IsValidDateTime(const DateTime& value);

// value + hours, carried into the next day, month and year. value must be
// valid; a result beyond year 9999 stays invalid for IsValidDateTime.
DateTime AddHours(const DateTime& value, int hours);

// 0 = Sunday .. 6 = Saturday. value must be valid.
int Weekday(const DateTime& value);

}  // namespace monitor
