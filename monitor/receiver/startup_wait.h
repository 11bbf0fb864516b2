#pragma once
// The start-up wait: the title picture stays on the screen for a fixed time
// while nothing else runs.

#include "platform/forms/services/services.h"

namespace monitor {

inline constexpr double kStartupWaitSeconds = 2;

// Polls the seconds-since-midnight clock with short pauses, running no
// window messages, until `seconds` have passed. The clock wraps at midnight:
// the time passed is counted modulo one day, so a wait begun just before
// midnight ends on time, and a clock put back ends the wait rather than
// prolonging it by up to a day.
void WaitOnClock(forms::Clock& clock, double seconds);

}  // namespace monitor
