#pragma once
// Japan time is UTC + 9 hours all year (no summer time). The monitor shows
// receiver times in it and keeps the latest as LastJstTime; the computer's
// clock is set to the instant that Japan time means, never to its digits read
// as the machine's local time.

#include <chrono>

#include "platform/base/date_time.h"

namespace monitor {

inline constexpr std::chrono::hours kJapanTimeOffset{9};

// received (UTC) as Japan time; received must be valid.
inline forms::DateTime JapanTimeOf(const forms::DateTime& received) {
  return forms::AddSeconds(received, kJapanTimeOffset);
}

// The instant a Japan date and time stands for; jst must be valid.
inline std::chrono::sys_seconds InstantOfJapanTime(const forms::DateTime& jst) {
  return forms::ToSysSeconds(jst) - kJapanTimeOffset;
}

}  // namespace monitor
