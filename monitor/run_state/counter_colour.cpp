/*
 * Maps a counter and a moment to a colour, or to none when the counter keeps its present one.
 */
#include "monitor/run_state/counter_colour.h"

#include "monitor/state/shades.h"

namespace monitor {

std::optional<forms::Color> CounterColour(LineCounter counter, CounterMoment moment, const MonitorState& state) {
  switch (moment) {
    case CounterMoment::Counting:
      // Received lights up regardless of recording; Stored needs RecordingActive to be 1.
      if (counter == LineCounter::Received || state.RecordingActive == 1) return shade::kYellow;
      return std::nullopt;
    case CounterMoment::ReceptionStopped:
      return shade::kDarkOlive;
    case CounterMoment::RecordingStopped:
      if (counter == LineCounter::Stored) return shade::kDarkOlive;
      return std::nullopt;
  }
  // Reached only by a value outside the enumeration.
  return std::nullopt;
}

}  // namespace monitor
