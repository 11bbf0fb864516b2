#pragma once
// The main window's line counters, Label3 (lines received) and Label6 (lines
// stored): yellow while they count, dark olive while they stand. Reception,
// recording, playback and the settings window all colour them by this rule.

#include <optional>

#include "monitor/state/monitor_state.h"
#include "platform/forms/color.h"

namespace monitor {

enum class LineCounter { Received, Stored };

// The moments at which the counters' colour may change.
enum class CounterMoment {
  Counting,          // reception runs: start-up, resumption, each received line
  ReceptionStopped,  // the port closes for the settings window or a playback
  RecordingStopped,  // the record file is closed or could not be opened or written
};

// The colour a counter takes at a moment; none: it keeps the one it has (the
// stored-lines counter is left alone while lines are received unrecorded).
std::optional<forms::Color> CounterColour(LineCounter counter, CounterMoment moment, const MonitorState& state);

}  // namespace monitor
