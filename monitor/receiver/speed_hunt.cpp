#include "monitor/receiver/speed_hunt.h"

#include "monitor/receiver/clock_wait.h"

namespace monitor {

void SpeedHunt::Restart(double now) {
  index_ = 0;
  since_ = now;
  found_ = false;
}

std::optional<LineSpeed> SpeedHunt::Next(double now) {
  if (found_ || SecondsBetween(since_, now) < kPatienceSeconds) return std::nullopt;
  index_ = (index_ + 1) % speeds_.size();
  since_ = now;
  return speeds_[index_];
}

}  // namespace monitor
