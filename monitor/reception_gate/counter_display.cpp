/*
 * Pairs the received and stored counters with their labels and asks the colour rule about each; an
 * empty answer leaves that label as it is.
 */
#include "monitor/reception_gate/counter_display.h"

#include <optional>
#include <utility>

#include "monitor/run_state/run_state.h"
#include "monitor/windows/windows.h"

namespace monitor {

void ShowCounterColours(CounterMoment moment) {
  Form1& main = form1();
  const MonitorState& state = RunState();
  for (auto [counter, label] : {std::pair{LineCounter::Received, &main.Label3}, {LineCounter::Stored, &main.Label6}}) {
    const std::optional<forms::Color> colour = CounterColour(counter, moment, state);
    if (colour) label->SetBackColor(*colour);  // unchanged: not repainted
  }
}

}  // namespace monitor
