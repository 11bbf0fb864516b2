/*
 * Steps through a ring of speeds, with one time mark from which Next measures either the patience
 * or the loss limit.
 */
#include "monitor/receiver/speed_hunt.h"

#include "monitor/receiver/clock_wait.h"

namespace monitor {

void SpeedHunt::Restart(double now, int baudRateCode) {
  index_ = 0;
  for (std::size_t i = 0; i < speeds_.size(); ++i) {
    if (speeds_[i].baudRateCode == baudRateCode) index_ = i;
  }
  since_ = now;
  found_ = false;
}

void SpeedHunt::GoodSentence(double now) {
  found_ = true;
  since_ = now;
}

std::optional<LineSpeed> SpeedHunt::Step(double now) {
  // The remainder wraps the ring: with six speeds, index 5 goes on to (5 + 1) % 6 = 0.
  index_ = (index_ + 1) % speeds_.size();
  since_ = now;
  return speeds_[index_];
}

std::optional<LineSpeed> SpeedHunt::Next(double now) {
  const double waited = SecondsBetween(since_, now);
  if (found_) {
    if (waited < kLostSeconds) return std::nullopt;
    found_ = false;
    return Step(now);
  }
  if (waited < kPatienceSeconds) return std::nullopt;
  return Step(now);
}

}  // namespace monitor
