#pragma once
// The line counters' colours on the main window, by the pure rule of
// counter_colour.h.

#include "monitor/run_state/counter_colour.h"

namespace monitor {

// Colours the line counters for the moment. A counter is repainted only when
// its colour changes.
void ShowCounterColours(CounterMoment moment);

}  // namespace monitor
