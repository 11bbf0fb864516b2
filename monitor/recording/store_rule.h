#pragma once
// Which received lines go into the record file: one in SkipInterval + 1.

#include <cstdint>

namespace monitor {

struct StoreCounters {
  std::int64_t skipped = 0;  // LineCounters element 0
  std::int64_t stored = 0;   // LineCounters element 1
  friend bool operator==(const StoreCounters&, const StoreCounters&) = default;
};

struct StoreDecision {
  bool store = false;  // write this line
  StoreCounters after;
};

// A line is stored once `skipped` has reached the interval. "Reached"
// rather than "equal": the scroll bar changes the interval at once, and a
// count already beyond a lowered interval must not stop the recording.
StoreDecision DecideStore(StoreCounters counters, int skipInterval);

}  // namespace monitor
