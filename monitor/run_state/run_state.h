#pragma once
// The run's one copy of the settings and of the run state. Every handler
// reaches them here; InitTables gives them their start values at start-up
// and nothing keeps them between runs.

#include "monitor/state/monitor_state.h"
#include "monitor/state/settings.h"

namespace monitor {

Settings& RunSettings();
MonitorState& RunState();

// The port's record for the run: how often it was opened and when last
// (port_opening.h), and the NMEA speed reception reads at and whether it was
// found (speed_caption.h). Unlike RunState() no start-up resets it: an
// opening is counted only ever upward.
struct PortRun {
  unsigned openings = 0;
  double openedAt = 0;  // the run time's seconds since midnight
  int speedInUse = 0;   // bits per second; 0 until a hunt notes one
  bool speedFound = false;
};
PortRun& RunPort();

}  // namespace monitor
