/*
 * Reads the system's real-time clock as local time, and sleeps without being cut short by signals.
 * Both readings take a fresh sample, so two calls in a row can fall on either side of midnight.
 */
#include "platform/forms/services/system/clock.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace forms {
namespace {

struct LocalNow {
  std::tm fields{};
  long nanoseconds = 0;
};

LocalNow GetLocalNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  LocalNow now;
  localtime_r(&ts.tv_sec, &now.fields);
  now.nanoseconds = ts.tv_nsec;
  return now;
}

}  // namespace

double SystemClock::SecondsSinceMidnight() {
  const LocalNow now = GetLocalNow();
  return now.fields.tm_hour * 3600.0 + now.fields.tm_min * 60.0 + now.fields.tm_sec +
         static_cast<double>(now.nanoseconds) / 1e9;
}

DateTime SystemClock::Now() {
  // Binding the reference to a member keeps the whole temporary alive until the method returns.
  const std::tm& f = GetLocalNow().fields;
  // A leap second shows as :59 so that the value stays a valid time.
  return {f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec > 59 ? 59 : f.tm_sec};
}

void SystemClock::Pause(double seconds) {
  // Written as a negation so that NaN returns here too.
  if (!(seconds > 0)) return;
  timespec wait{};
  double whole = 0;
  // 1.25 splits into 1 s and 250000000 ns; nanosleep needs the nanoseconds below one second.
  const double fraction = std::modf(seconds, &whole);
  wait.tv_sec = static_cast<time_t>(whole);
  wait.tv_nsec = static_cast<long>(fraction * 1e9);
  timespec rest{};
  while (nanosleep(&wait, &rest) != 0 && errno == EINTR) wait = rest;
}

}  // namespace forms
