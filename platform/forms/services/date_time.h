#pragma once
// Calendar arithmetic on local DateTime values: what the clocks and the clock
// setter need, and small enough for callers to rely on. Day numbers count
// from 1970-01-01 in the proleptic Gregorian calendar; no time zone is involved.

#include <cstdint>
#include <string>

#include "platform/forms/services/services.h"

namespace forms {

std::int64_t daysFromCivil(int year, int month, int day);
DateTime civilFromDays(std::int64_t days);  // that day at 00:00:00
int daysInMonth(int year, int month);       // 0 for a month outside 1..12
bool isValid(const DateTime& t);            // a real calendar date, 00:00:00..23:59:59
int weekday(const DateTime& t);             // 0 = Sunday .. 6 = Saturday

// Seconds since 1970-01-01 00:00:00 of the same calendar, and back.
std::int64_t toSerialSeconds(const DateTime& t);
DateTime fromSerialSeconds(std::int64_t seconds);
DateTime addSeconds(const DateTime& t, std::int64_t seconds);

// "yyyy/mm/dd hh:mm:ss", for messages and test output.
std::string toText(const DateTime& t);

}  // namespace forms
