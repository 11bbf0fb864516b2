/*
 * Converts between the plain DateTime fields and <chrono> instants, with days counted by sys_days.
 * AddSeconds goes to an instant and back, which leaves the carrying over months and leap years to
 * the library. Only IsValid checks its input; the others rely on the caller having done so.
 */
#include "platform/base/date_time.h"

#include <cstdio>

namespace forms {
namespace {

using namespace std::chrono;

year_month_day CalendarDate(const DateTime& t) {
  return year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
}

}  // namespace

bool IsValid(const DateTime& t) {
  // Comes before CalendarDate because chrono's month and day hold small unsigned values, which a
  // number such as -1 or 300 does not survive. ok() then rejects dates such as 2023/02/29.
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return false;
  return CalendarDate(t).ok() && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
         t.second >= 0 && t.second <= 59;
}

int Weekday(const DateTime& t) {
  return static_cast<int>(std::chrono::weekday{sys_days{CalendarDate(t)}}.c_encoding());
}

sys_seconds ToSysSeconds(const DateTime& t) {
  return sys_days{CalendarDate(t)} + hours{t.hour} + minutes{t.minute} + seconds{t.second};
}

DateTime FromSysSeconds(sys_seconds instant) {
  // floor goes to the earlier midnight even before 1970, so the time of day is never negative: -1
  // s gives 1969/12/31 23:59:59.
  const sys_days date = floor<days>(instant);
  const year_month_day ymd{date};
  const hh_mm_ss<seconds> time{instant - date};
  return DateTime{static_cast<int>(ymd.year()),
                  static_cast<int>(static_cast<unsigned>(ymd.month())),
                  static_cast<int>(static_cast<unsigned>(ymd.day())),
                  static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count())};
}

DateTime AddSeconds(const DateTime& t, seconds amount) { return FromSysSeconds(ToSysSeconds(t) + amount); }

std::string ToText(const DateTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

}  // namespace forms
