/*
 * Converts between calendar dates and day or second counts in integer arithmetic. daysFromCivil
 * and civilFromDays undo each other for real dates, and the serial-second functions add the time
 * of day; addSeconds goes there and back, which carries over days, months and years.
 */
#include "platform/forms/services/date_time.h"

#include <cstdio>

namespace forms {
namespace {

// Floor division, so that days before 1970 fall on the right day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  // floorDiv(-1, 86400): q is 0 with remainder -1 and the signs differ, so the result is -1.
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

constexpr std::int64_t kSecondsPerDay = 86400;

}  // namespace

// Eras of 400 years (146097 days) with March as the first month, so that the
// leap day is the last day of the shifted year.
std::int64_t daysFromCivil(int year, int month, int day) {
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
  // Days before the shifted month, March being 0: April gives 155 / 5 = 31, May 308 / 5 = 61.
  const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 is the day count from 0000-03-01 to 1970-01-01, so the latter comes out as 0.
  return era * 146097 + dayOfEra - 719468;
}

DateTime civilFromDays(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  // Takes the leap days out before dividing by 365. On the era's last day, 146096, the final term
  // keeps the result at 399 instead of 400.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  DateTime t;
  t.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  t.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  // January and February close the shifted year but belong to the next civil one.
  t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValid(const DateTime& t) {
  // A month outside 1..12 has 0 days, so no day can pass.
  return t.day >= 1 && t.day <= daysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
         t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

int weekday(const DateTime& t) {
  // 1970-01-01 was a Thursday.
  const std::int64_t days = daysFromCivil(t.year, t.month, t.day);
  // Day -5 gives -5 + 7 + 4 = 6, a Saturday.
  return static_cast<int>(days - floorDiv(days + 4, 7) * 7 + 4);
}

std::int64_t toSerialSeconds(const DateTime& t) {
  return daysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

DateTime fromSerialSeconds(std::int64_t seconds) {
  // -1 becomes day -1 with 86399 seconds left: 1969-12-31 23:59:59.
  const std::int64_t days = floorDiv(seconds, kSecondsPerDay);
  const std::int64_t rest = seconds - days * kSecondsPerDay;
  DateTime t = civilFromDays(days);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

DateTime addSeconds(const DateTime& t, std::int64_t seconds) { return fromSerialSeconds(toSerialSeconds(t) + seconds); }

std::string toText(const DateTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

}  // namespace forms
