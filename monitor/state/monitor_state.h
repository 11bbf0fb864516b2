#pragma once
// The run state that the reception spine, the line handlers and the
// recorder share. One copy lives for the whole run, owned by the program.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "monitor/state/geo_position.h"
#include "monitor/state/receiver_view.h"
#include "monitor/state/sentence_memory.h"
#include "platform/base/date_time.h"

namespace monitor {

// Indexes into MonitorState::LineCounters.
inline constexpr int kLinesSkipped = 0;   // lines skipped since the last stored one
inline constexpr int kLinesStored = 1;    // lines stored in the current record file
inline constexpr int kLinesReceived = 2;  // lines received

struct MonitorState {
  // 64-bit: at one line a second a 16-bit counter would wrap within a day.
  std::array<std::int64_t, 3> LineCounters{0, 0, 0};
  int RecordingActive = 0;  // received lines are written to the record file
  int PlaybackActive = 0;   // a record file is chosen for playback or being played
  std::string RecordFilePath;             // the file last accepted in the file selection window
  std::optional<int> RecordFileNumber;    // none until a file is opened
  std::optional<forms::DateTime> LastJstTime;    // no time until the first conversion to Japan time
  std::optional<std::chrono::sys_time<std::chrono::milliseconds>> lastClockSetting;  // the clock set once an hour
  std::optional<GeoPosition> lastValidFix;       // for the map menu item; none before the first valid fix
  std::uint64_t validFixes = 0;                  // moves with every valid fix (the scatter gathers them)
  ReceiverView receiver;                         // what the windows and pictures show of the receiver now
  SentenceMemory sentences;                      // an NMEA receiver's GGA, GSA and GSV between lines
  // Moves by one at the end of each receiver cycle (an IPS-3000 record, an
  // NMEA receiver's fix; NotifyReceiverCycle): the pictures repaint once per
  // step, never per line.
  std::uint64_t receiverCycles = 0;
};

}  // namespace monitor
