/*
 * Steps round a list of line speeds by elapsed time until one is kept.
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

std::optional<LineSpeed> SpeedHunt::Next(double now) {
  if (found_ || SecondsBetween(since_, now) < kPatienceSeconds) return std::nullopt;
  // The modulo wraps the index: with six speeds, 5 is followed by 0.
  index_ = (index_ + 1) % speeds_.size();
  since_ = now;
  return speeds_[index_];
}

}  // namespace monitor
