/*
 * Checks the colour a line counter takes for each pairing of counter and moment, using a table
 * whose rows each build a fresh MonitorState with the row's recording flag, so that no row depends
 * on the one before it.
 */
#include "monitor/run_state/counter_colour.h"

#include <gtest/gtest.h>

#include "monitor/state/shades.h"

namespace monitor {
namespace {

TEST(CounterColour, EachCounterAtEachMoment) {
  using C = LineCounter;
  using M = CounterMoment;
  // An empty optional means that no new colour is given: the stored counter at Counting gets none
  // while recording is 0 and yellow when it is 1.
  const std::optional<forms::Color> keeps;
  struct Row {
    C counter;
    M moment;
    int recording;
    std::optional<forms::Color> want;
  };
  const Row rows[] = {
      {C::Received, M::Counting, 0, shade::kYellow},
      {C::Received, M::Counting, 1, shade::kYellow},
      {C::Stored, M::Counting, 0, keeps},
      {C::Stored, M::Counting, 1, shade::kYellow},
      {C::Received, M::ReceptionStopped, 0, shade::kDarkOlive},
      {C::Received, M::ReceptionStopped, 1, shade::kDarkOlive},
      {C::Stored, M::ReceptionStopped, 0, shade::kDarkOlive},
      {C::Stored, M::ReceptionStopped, 1, shade::kDarkOlive},
      {C::Received, M::RecordingStopped, 0, keeps},
      {C::Stored, M::RecordingStopped, 0, shade::kDarkOlive},
  };
  for (const Row& row : rows) {
    MonitorState state;
    state.RecordingActive = row.recording;
    EXPECT_EQ(CounterColour(row.counter, row.moment, state), row.want)
        << "counter " << static_cast<int>(row.counter) << ", moment " << static_cast<int>(row.moment)
        << ", recording " << row.recording;
  }
}

}  // namespace
}  // namespace monitor
