#pragma once
// Waits measured on the run time's seconds-since-midnight clock.

#include <functional>

#include "platform/forms/services/services.h"

namespace monitor {

// The title picture stays on the screen this long at start-up, while no
// window message runs.
inline constexpr double kStartupWaitSeconds = 2;

// Polls the clock with short pauses until `seconds` have passed, running
// `between` after every poll that finds the time not up (nothing given: no
// window messages run). The clock wraps at midnight: the time passed is
// counted modulo one day, so a wait begun just before midnight ends on
// time, and a clock put back ends the wait rather than prolonging it.
// Seconds from one reading of the seconds-since-midnight clock to a later
// one, across midnight; a clock put back counts as a whole day less.
double SecondsBetween(double from, double to);

void WaitOnClock(forms::Clock& clock, double seconds, const std::function<void()>& between = {});

}  // namespace monitor
