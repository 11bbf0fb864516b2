#pragma once
// The project's one date-and-time value and its calendar, on <chrono>: the
// receiver's times, Japan time, the simulator's fixes and the local time of
// the computer's clock. A value carries no time zone; the instant it stands
// for is the caller's business (ToSysSeconds reads it as UTC).

#include <chrono>
#include <string>

namespace forms {

struct DateTime {
  int year = 0;
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A real Gregorian date, years 1..9999, with a time of day (no leap second).
bool IsValid(const DateTime& t);

// 0 = Sunday .. 6 = Saturday; t must be valid.
int Weekday(const DateTime& t);

// The value read as a UTC date and time, and back. t must be valid.
std::chrono::sys_seconds ToSysSeconds(const DateTime& t);
DateTime FromSysSeconds(std::chrono::sys_seconds instant);

// t + seconds, carried into days, months and years; t must be valid. A
// result beyond year 9999 is not valid for isValid.
DateTime AddSeconds(const DateTime& t, std::chrono::seconds seconds);

// "yyyy/mm/dd hh:mm:ss", for messages and test output.
std::string ToText(const DateTime& t);

}  // namespace forms
