/*
 * Waits by polling a clock that restarts at midnight, measuring each time from the first reading
 * so that inexact pauses do not add up.
 */
#include "monitor/receiver/clock_wait.h"

#include <algorithm>

namespace monitor {
namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kPollSeconds = 0.005;  // short enough not to show, long enough not to spin

}  // namespace

double SecondsBetween(double from, double to) {
  const double passed = to - from;
  // From 86399 to 1 the difference is -86398, which becomes 2 seconds.
  return passed < 0 ? passed + kSecondsPerDay : passed;
}

void WaitOnClock(forms::Clock& clock, double seconds, const std::function<void()>& between) {
  const double start = clock.SecondsSinceMidnight();
  for (;;) {
    const double passed = SecondsBetween(start, clock.SecondsSinceMidnight());
    if (passed >= seconds) return;
    if (between) between();
    // Near the end the pause shrinks to the time left.
    clock.Pause(std::min(kPollSeconds, seconds - passed));
  }
}

}  // namespace monitor
