/*
 * Checks and shifts date-times by way of chrono's calendar types. AddHours and Weekday convert the
 * date without checking it, so a value has to pass IsValidDateTime first.
 */
#include "monitor/state/date_time.h"

#include <chrono>

namespace monitor {
namespace {

using namespace std::chrono;

year_month_day CalendarDate(const DateTime& value) {
  return year_month_day{year{value.year}, month{static_cast<unsigned>(value.month)},
                        day{static_cast<unsigned>(value.day)}};
}

}  // namespace

bool IsValidDateTime(const DateTime& value) {
  // The ranges are tested before the conversion, since chrono's narrow fields could turn a wild
  // number into a plausible date; ok() then rejects days such as 30 February.
  if (value.year < 1 || value.year > 9999 || value.month < 1 || value.month > 12 || value.day < 1 ||
      value.day > 31) {
    return false;
  }
  return CalendarDate(value).ok() && value.hour >= 0 && value.hour <= 23 && value.minute >= 0 &&
         value.minute <= 59 && value.second >= 0 && value.second <= 59;
}

DateTime AddHours(const DateTime& value, int hours) {
  const sys_seconds start = sys_days{CalendarDate(value)} + std::chrono::hours{value.hour} +
                            minutes{value.minute} + seconds{value.second};
  const sys_seconds end = start + std::chrono::hours{hours};
  // Rounds down even before 1970, so the time left over is never negative: 31 December 20:00 plus
  // 9 hours gives 1 January, 05:00.
  const sys_days end_day = floor<days>(end);
  const year_month_day date{end_day};
  const hh_mm_ss<seconds> time{end - end_day};
  return DateTime{static_cast<int>(date.year()),
                  static_cast<int>(static_cast<unsigned>(date.month())),
                  static_cast<int>(static_cast<unsigned>(date.day())),
                  static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count())};
}

int Weekday(const DateTime& value) {
  return static_cast<int>(weekday{sys_days{CalendarDate(value)}}.c_encoding());
}

}  // namespace monitor
