#pragma once
// The eleven settings of the monitor. One copy lives for the whole run; the
// settings window shows and changes it; a confirm keeps it for the next run
// (monitor/settings/kept_settings.h), all but the clock option and a pending
// receiver command.
// Flags are integers 0 and 1, as every reader compares them with 1 or 0.

#include <string>

namespace monitor {

struct Settings {
  std::string SelectedPort = "COM1:";  // "COM1:", "COM2:" or "COM3:"
  std::string SelectedSpeed = "9600";  // "9600" IPS-3000, "4800" NMEA 0183 receiver
  int InitPending = 0;                 // send the IPS-3000 initialisation at the next Transmit event
  int IconizeOnRun = 0;                // minimise the main window when the settings are confirmed
  int ShowErrorData = 0;               // also show and plot positions of lines without a valid fix
  int MapClearEachFix = 1;             // 1: current-position map mode, 0: track mode
  int JstDisplay = 0;                  // 0: times as received (UTC), 1: converted to Japan time
  int PlotTimeLabels = 0;              // put the time into the map command on whole minutes
  int SetPcClock = 0;                  // set the computer's clock from the receiver's time
  int SkipInterval = 0;                // 0..499: lines skipped between two stored lines
  int PlaybackSpeed = 1;               // 1..10: playback ticks per second

  bool operator==(const Settings&) const = default;
};

}  // namespace monitor
