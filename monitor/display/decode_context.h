#pragma once
// The little a line's decisions depend on beyond the line and the settings:
// what the monitor keeps between lines, and the run time's date.

#include <chrono>
#include <optional>

#include "monitor/display/colour.h"
#include "platform/base/date_time.h"

namespace monitor {

// An instant to the millisecond, as the computer's clock is set.
using ClockInstant = std::chrono::sys_time<std::chrono::milliseconds>;

struct DecodeContext {
  // currentYear comes from the run time's clock: it gives the century of
  // the receiver's two-digit years.
  explicit DecodeContext(int year) : currentYear(year) {}

  int currentYear;
  std::optional<forms::DateTime> LastJstTime;             // the latest conversion to Japan time
  LabelColours colours = kDesignLabelColours;      // the labels' backgrounds now
  int PlaybackActive = 0;                          // the computer's clock is never set in playback
  std::optional<ClockInstant> lastClockSetting;    // the instant the computer's clock was last set to
};

}  // namespace monitor
